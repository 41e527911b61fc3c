#include "app/commands/settings_commands.hpp"

#include <chrono>
#include <mutex>

#include "app/settings/server_url.hpp"
#include "app/settings/settings_store.hpp"
#include "app/state_parts.hpp"
#include "channel/event_table.hpp"
#include "players/account.hpp"
#include "riot/platform.hpp"
#include "riot/riot_id.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace {

constexpr auto kHealthTimeout = std::chrono::seconds(10);

}  // namespace

Reply get_settings(const CommandCall& call) {
  // Serialise outside the lock: only the copy is taken under it.
  return serialize_settings(settings_of(*call.state)->copy());
}

Reply set_server(const Call<ServerUrlArgs>& call) {
  AppState& state = *call.state;
  auto url = validate_server_url(call.args.serverUrl);
  if (!url) return fail(url.error());
  // The session follows under the settings lock, so it always ends on the
  // saved address whatever order two writers finish in.
  ServerSession& session = *server_of(state);
  auto written = settings_of(state)->rewrite(
      [&](Settings& s) {
        s.serverUrl = *url;
        return true;
      },
      [&](const Settings& saved) { session.set_base_url(saved.serverUrl); });
  if (!written) return fail(written.error());
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the change always applies, so rewrite returns the settings
  return serialize_settings(**written);
}

Task<Reply> test_server(Call<ServerUrlArgs> call) {
  auto url = validate_server_url(call.args.serverUrl);
  if (!url) co_return fail(url.error());
  net::HttpRequest request;
  request.url = *url + "/health";
  request.timeout = kHealthTimeout;
  auto answer = co_await http_of(*call.state)->send(std::move(request));
  if (!answer) co_return fail("Can't reach the Tarnwick server");
  if (!answer->ok()) co_return fail("Tarnwick server error " + std::to_string(answer->status));
  co_return null_reply();
}

Task<Reply> set_identity(Call<IdentityArgs> call) {
  AppState& state = *call.state;
  std::string riot_id = std::move(call.args.riotId);
  std::string platform = std::move(call.args.platform);
  if (!platform_region(platform)) co_return fail("Unknown platform '" + platform + "'");
  auto parsed = parse_riot_id(riot_id);
  if (!parsed) co_return fail(parsed.error());
  auto account = co_await account_by_riot_id(*cache_of(state), platform, parsed->game_name, parsed->tag_line);
  if (!account) co_return fail(account.error());

  // The file write waits for the disk: it runs on the blocking pool. The
  // captures live in this task's frame until the job answers.
  auto save = [&state, &account, &platform] {
    return settings_of(state)->rewrite([&](Settings& s) {
      s.gameName = account->gameName;
      s.tagLine = account->tagLine;
      s.platform = platform;
      s.puuid = account->puuid;
      return true;
    });
  };
  auto written = co_await call.app.runtime().run_blocking(std::move(save));
  if (!written) co_return fail(written.error());
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the change always applies, so rewrite returns the settings
  co_return serialize_settings(**written);
}

Task<void> refresh_identity(AppHandle app, CurrentPlayerSource current_player) {
  auto state = lookup_app_state(app);
  if (!state) co_return;
  if (settings_of(*state)->copy().puuid) co_return;
  auto player = co_await current_player();
  if (!player || player->gameName.empty() || !platform_region(player->platform)) co_return;
  auto account = co_await account_by_riot_id(*cache_of(*state), player->platform, player->gameName, player->tagLine);
  if (!account) co_return;

  auto save = [&state, &account, &player] {
    return settings_of(*state)->rewrite([&](Settings& s) {
      // The user may have set an identity while the lookups ran: theirs wins.
      if (s.puuid) return false;
      s.gameName = account->gameName;
      s.tagLine = account->tagLine;
      s.platform = player->platform;
      s.puuid = account->puuid;
      return true;
    });
  };
  auto written = co_await app.runtime().run_blocking(std::move(save));
  if (!written) co_return;
  const std::optional<Settings>& saved = *written;
  if (!saved) co_return;
  app.emit_json(page_event::settings_changed.name, serialize_settings(*saved));
}

}  // namespace tarnwick
