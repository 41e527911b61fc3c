#include "app/inline_commands.hpp"

#include "app/app_state.hpp"
#include "app/web_link.hpp"

namespace tarnwick {

Reply get_settings(const CommandCall& call) {
  // Serialise outside the lock: only the copy is taken under it.
  return serialize_settings(call.state->settings.copy());
}

Reply open_patch_notes(const CommandCall& call) {
  std::string url = call.args.text("url");
  if (auto ok = check_official_link(call.app.config().officialSitePrefix, url); !ok) return fail(ok.error());
  if (auto opened = open_web_link(*call.app.shell().browser, url); !opened) return fail(opened.error());
  return null_reply();
}

}  // namespace tarnwick
