#include "app/commands/shell_commands.hpp"

#include "platform/web_link.hpp"

namespace tarnwick {

Reply open_patch_notes(const Call<PatchNotesArgs>& call) {
  const std::string& url = call.args.url;
  if (auto ok = platform::check_official_link(call.app.config().officialSitePrefix, url); !ok)
    return fail(ok.error());
  // A host without a browser (none was handed in) answers as a failed launch.
  auto browser = call.app.shell().browser;
  if (!browser) return fail("Couldn't open your web browser");
  if (auto opened = platform::open_web_link(*browser, url); !opened) return fail(opened.error());
  return null_reply();
}

}  // namespace tarnwick
