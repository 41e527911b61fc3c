/*
 * Reads and writes a player's settings through the client's local game-settings endpoints and the
 * game.cfg file. Reading first passes settings_ready_gate, then fetches game and input settings
 * and reads game.cfg on the blocking pool. Writing PATCHes the non-empty parts and then asks the
 * client to save. Failures come back as Result errors that carry either the request's own error or
 * one of the header's fixed messages.
 */
#include "game_settings/client_settings.hpp"

#include "fs/files.hpp"
#include "lcu/lcu_request.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick::game_settings {

namespace bj = boost::json;

Task<Result<void>> settings_ready_gate(std::shared_ptr<LcuLink> link) {
  auto phase = co_await lcu_request(*link, "GET", "/lol-gameflow/v1/gameflow-phase");
  // Any failed phase request is reported as a closed client, whatever its actual error.
  if (!phase) co_return fail(std::string(kClientClosed));
  // Only these three phases block; any other phase, or an answer that is not a string, passes.
  if (const auto* name = phase->if_string();
      name && (*name == "GameStart" || *name == "InProgress" || *name == "Reconnect"))
    co_return fail(std::string(kInGame));
  auto ready = co_await lcu_request(*link, "GET", "/lol-game-settings/v1/ready");
  if (!ready) co_return fail(ready.error());
  // Anything but a JSON true, including false or null, means the settings are not loaded yet.
  if (*ready != bj::value(true)) co_return fail(std::string(kStillLoading));
  co_return Result<void>{};
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the runtime outlives its tasks
Task<GameCfg> load_game_cfg(Runtime& runtime, InstallDirFinder install_dir) {
  // The install folder is looked up inside the job, so that lookup also runs on the blocking pool.
  auto job = [install_dir = std::move(install_dir)] { return read_game_cfg(game_cfg_path(install_dir())); };
  co_return co_await runtime.run_blocking(std::move(job));
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the runtime outlives its tasks
Task<Result<ClientSettings>> read_client_settings(std::shared_ptr<LcuLink> link, Runtime& runtime,
                                                  InstallDirFinder install_dir) {
  if (auto gate = co_await settings_ready_gate(link); !gate) co_return fail(gate.error());
  auto game = co_await lcu_request(*link, "GET", "/lol-game-settings/v1/game-settings");
  if (!game) co_return fail(game.error());
  auto input = co_await lcu_request(*link, "GET", "/lol-game-settings/v1/input-settings");
  if (!input) co_return fail(input.error());
  ClientSettings settings;
  // Both trees pass through filter_settings_tree before they are stored.
  settings.game = filter_settings_tree(*game);
  settings.input = filter_settings_tree(*input);
  // Only the parsed tree is kept; game.cfg's text is dropped here.
  settings.gameCfg = (co_await load_game_cfg(runtime, std::move(install_dir))).tree;
  co_return settings;
}

Task<Result<void>> write_client_settings(std::shared_ptr<LcuLink> link, bj::object game, bj::object input) {
  if (!game.empty()) {
    bj::value body = std::move(game);
    // The game part is patched before the input part; a failed PATCH returns before the save
    // request is sent.
    auto patched = co_await lcu_request(*link, "PATCH", "/lol-game-settings/v1/game-settings", std::move(body));
    if (!patched) co_return fail(patched.error());
  }
  if (!input.empty()) {
    bj::value body = std::move(input);
    auto patched = co_await lcu_request(*link, "PATCH", "/lol-game-settings/v1/input-settings", std::move(body));
    if (!patched) co_return fail(patched.error());
  }
  // Save is requested even when both objects are empty.
  auto saved = co_await lcu_request(*link, "POST", "/lol-game-settings/v1/save");
  if (!saved) co_return fail(saved.error());
  // Only an explicit false fails; any other answer, such as null, counts as saved.
  if (*saved == bj::value(false)) co_return fail(std::string(kNotSaved));
  co_return Result<void>{};
}

Task<std::string> lcu_current_game_name(std::shared_ptr<LcuLink> link) {
  auto summoner = co_await lcu_request(*link, "GET", "/lol-summoner/v1/current-summoner");
  if (!summoner || !summoner->is_object()) co_return std::string();
  const auto* name = summoner->get_object().if_contains("gameName");
  co_return name && name->is_string() ? std::string(name->get_string()) : std::string();
}

Result<void> replace_file(const std::filesystem::path& target, std::string_view bytes) {
  if (auto written = fs::write_file_via_temp(target, bytes); !written)
    return fail("Couldn't write " + target.string() + ": " + written.error());
  return {};
}

}  // namespace tarnwick::game_settings
