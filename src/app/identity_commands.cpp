#include "app/identity_commands.hpp"

#include <chrono>
#include <mutex>

#include "app/app_state.hpp"
#include "app/server_url.hpp"
#include "riot/account.hpp"
#include "riot/platform.hpp"
#include "riot/riot_id.hpp"

namespace tarnwick {

namespace {

constexpr auto kHealthTimeout = std::chrono::seconds(10);

// Copy, change, save, replace, one writer at a time: without the writer lock
// a change made between another writer's copy and its replace would be lost.
// `change` answers false to leave everything as it is. The lock is never
// held across a network wait; only the small file write happens under it.
template <class Change>
Result<std::optional<Settings>> rewrite_settings(AppState& state, Change change) {
  std::lock_guard writer(state.settings_writer);
  Settings next = state.settings.copy();
  if (!change(next)) return std::optional<Settings>();
  if (auto saved = save_settings(state.settings_path, next); !saved) return fail(saved.error());
  state.settings.set(next);
  return std::optional<Settings>(std::move(next));
}

}  // namespace

Reply set_server(const CommandCall& call) {
  AppState& state = *call.state;
  auto url = validate_server_url(call.args.text("serverUrl"));
  if (!url) return fail(url.error());
  std::lock_guard writer(state.settings_writer);
  Settings next = state.settings.copy();
  next.serverUrl = *url;
  if (auto saved = save_settings(state.settings_path, next); !saved) return fail(saved.error());
  state.settings.set(next);
  // Under the writer lock, so the session always ends on the saved address.
  state.server->set_base_url(*url);
  return serialize_settings(next);
}

Task<Reply> test_server(CommandCall call) {
  auto url = validate_server_url(call.args.text("serverUrl"));
  if (!url) co_return fail(url.error());
  net::HttpRequest request;
  request.url = *url + "/health";
  request.timeout = kHealthTimeout;
  auto answer = co_await call.state->http->send(std::move(request));
  if (!answer) co_return fail("Can't reach the Tarnwick server");
  if (!answer->ok()) co_return fail("Tarnwick server error " + std::to_string(answer->status));
  co_return null_reply();
}

Task<Reply> set_identity(CommandCall call) {
  AppState& state = *call.state;
  std::string riot_id = call.args.text("riotId");
  std::string platform = call.args.text("platform");
  if (!platform_region(platform)) co_return fail("Unknown platform '" + platform + "'");
  auto parsed = parse_riot_id(riot_id);
  if (!parsed) co_return fail(parsed.error());
  auto account = co_await account_by_riot_id(*state.cache, platform, parsed->game_name, parsed->tag_line);
  if (!account) co_return fail(account.error());

  // The file write waits for the disk: it runs on the blocking pool.
  auto save = [&state, &account, &platform] {
    return rewrite_settings(state, [&](Settings& s) {
      s.gameName = account->gameName;
      s.tagLine = account->tagLine;
      s.platform = platform;
      s.puuid = account->puuid;
      return true;
    });
  };
  auto written = co_await state.app.runtime().run_blocking(std::move(save));
  if (!written) co_return fail(written.error());
  co_return serialize_settings(**written);
}

Task<void> refresh_identity(AppHandle app, CurrentPlayerSource current_player) {
  auto state = lookup_app_state(app);
  if (!state) co_return;
  if (state->settings.copy().puuid) co_return;
  auto player = co_await current_player();
  if (!player || player->gameName.empty() || !platform_region(player->platform)) co_return;
  auto account = co_await account_by_riot_id(*state->cache, player->platform, player->gameName, player->tagLine);
  if (!account) co_return;

  auto save = [&state, &account, &player] {
    return rewrite_settings(*state, [&](Settings& s) {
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
  if (!written || !*written) co_return;
  app.emit_json("settings-changed", serialize_settings(**written));
}

}  // namespace tarnwick
