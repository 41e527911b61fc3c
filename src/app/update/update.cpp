#include "app/update/update.hpp"


#include <chrono>
#include <utility>

#include "app/state_parts.hpp"
#include "app/update/minisign.hpp"
#include "app/update/release_manifest.hpp"
#include "app/update/self_replace.hpp"
#include "channel/event_table.hpp"
#include "core/json/describe.hpp"
#include "core/json/json.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace {

constexpr auto kDownloadTimeout = std::chrono::minutes(10);
constexpr std::size_t kMaxDownload = std::size_t{512} << 20;

std::string_view reason_phrase(long status) {
  switch (status) {
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 410: return "Gone";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "";
  }
}

// The artifact, verified: nothing unverified leaves this function.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<std::string>> download_verified(Runtime& runtime, net::HttpClient& client, Release release,
                                            std::string public_key) {
  net::HttpRequest request;
  request.url = release.url;
  request.headers = {{"Accept", "application/octet-stream"}};
  request.timeout = kDownloadTimeout;
  request.max_body = kMaxDownload;
  auto answer = co_await client.send(std::move(request));
  if (!answer) co_return fail("Download request failed: " + answer.error());
  if (!answer->ok()) {
    std::string status = std::to_string(answer->status);
    if (auto phrase = reason_phrase(answer->status); !phrase.empty()) status += " " + std::string(phrase);
    co_return fail("Download request failed with status: " + status);
  }
  // Hashing a whole program file is CPU work: off the async workers.
  auto check = [&] { return verify_minisign(public_key, release.signature, answer->body); };
  if (auto verified = co_await runtime.run_blocking(std::move(check)); !verified)
    co_return fail("the download's signature does not match: " + verified.error());
  co_return std::move(answer->body);
}

// The program file an update replaces: the target's, else the running one.
Result<std::filesystem::path> program_file_to_replace(const UpdateTarget& target) {
  if (!target.program_file.empty()) return target.program_file;
  return running_program_file();
}

// What a copy installed for all users answers instead of a permission error
// after a long download.
std::string installed_copy_text(const Release& release) {
  return "This copy of Tarnwick is installed for all users and can't update itself. Install version " +
         release.version +
         " through your system's package manager, or with the install command you installed this copy with.";
}

// `update` is kept alive by the calling task's frame.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<void>> install(const UpdateState& update, Release release, UpdateTarget target,
                           std::filesystem::path program) {
  Runtime& runtime = *update.ports.runtime;
  std::string public_key = update.ports.public_key;
  auto artifact = co_await download_verified(runtime, *update.ports.http, std::move(release), std::move(public_key));
  if (!artifact) co_return fail(artifact.error());

  auto replace = [&program, &artifact] { return replace_program_file(program, *artifact); };
  auto replaced = co_await runtime.run_blocking(std::move(replace));
  if (!replaced) co_return fail(replaced.error());
  if (!target.restart) co_return fail("no way to restart the program");
  co_return target.restart(program);
}

}  // namespace

std::string serialize_pending_update(const Release& release) {
  return json::write_record(PendingUpdate{release.version, release.notes});
}

void spawn_update_check(std::shared_ptr<UpdateState> update) {
  Runtime& runtime = *update->ports.runtime;
  runtime.spawn(check_for_update(std::move(update)));
}

Task<void> check_for_update(std::shared_ptr<UpdateState> update) {
  // Without a manifest address or a key there is no updater to ask.
  if (!update || update->ports.manifest_url.empty() || update->ports.public_key.empty()) co_return;
  const UpdatePorts& ports = update->ports;
  auto release = co_await fetch_release(*ports.http, ports.manifest_url, ports.current_version);
  if (!release) co_return;
  const std::optional<Release>& found = *release;
  if (!found) co_return;
  update->pending_release.set(*found);
  if (ports.events) ports.events->emit(page_event::update_available.name, serialize_pending_update(*found));
}

Task<void> check_for_update(const AppHandle& app) {
  auto state = lookup_app_state(app);
  return check_for_update(state ? update_of(*state) : nullptr);
}

std::optional<Release> pending_release(const UpdateState& update) { return update.pending_release.copy(); }

Task<Result<void>> install_pending_update(std::shared_ptr<UpdateState> update) {
  // Taken out, so a second install meanwhile answers at once.
  auto release = update->pending_release.with([](std::optional<Release>& slot) { return std::exchange(slot, std::nullopt); });
  if (!release) co_return fail("No update available");
  // Put back (unless a newer one arrived) after a failure, so the update bar
  // stays and the user can try again.
  auto keep = [&update, &release] {
    update->pending_release.with([&](std::optional<Release>& slot) {
      if (!slot) slot = std::move(*release);
    });
  };

  UpdateTarget target = update->target.copy();
  auto program = program_file_to_replace(target);
  if (!program) {
    keep();
    co_return fail("Update failed: " + program.error());
  }
  // Asked before the download, which may take minutes.
  auto ask = [file = *program] { return user_can_replace(file); };
  if (!co_await update->ports.runtime->run_blocking(std::move(ask))) {
    std::string text = installed_copy_text(*release);
    keep();
    co_return fail(std::move(text));
  }

  Release chosen = *release;
  auto installed = co_await install(*update, std::move(chosen), std::move(target), std::move(*program));
  if (!installed) {
    keep();
    co_return fail("Update failed: " + installed.error());
  }
  co_return Result<void>{};
}

}  // namespace tarnwick
