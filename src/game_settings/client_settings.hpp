#pragma once
// The League client's game and input settings and game.cfg, read and written
// anew at every call; nothing is cached.
#include <boost/json/value.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "game_settings/game_cfg.hpp"
#include "game_settings/settings_tree.hpp"
#include "lcu/lcu_link.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick::game_settings {

inline constexpr std::string_view kClientClosed =
    "Open the League client first. Settings are read from and saved to the client.";
inline constexpr std::string_view kInGame =
    "You're in a game. Settings can be exported or imported once the game is over.";
inline constexpr std::string_view kStillLoading =
    "The League client is still loading your settings. Try again in a moment.";
inline constexpr std::string_view kNotSaved = "The League client couldn't save the settings.";

// Where the League client is installed, worked out anew at each use.
// thread: any (blocking).
using InstallDirFinder = std::function<std::filesystem::path()>;

// thread: runtime. Passes while the client runs, is not in a game and has
// loaded the player's settings; answers the first reason it does not.
Task<Result<void>> settings_ready_gate(std::shared_ptr<LcuLink> link);

// thread: runtime. game.cfg read on the blocking pool.
Task<GameCfg> load_game_cfg(Runtime& runtime, InstallDirFinder install_dir);

// thread: runtime. The gate, then both client trees and game.cfg's (a
// missing game.cfg is no failure).
Task<Result<ClientSettings>> read_client_settings(std::shared_ptr<LcuLink> link, Runtime& runtime,
                                                  InstallDirFinder install_dir);

// thread: runtime. PATCHes each non-empty part, then always asks the client
// to save; a save answered with false is a failure.
Task<Result<void>> write_client_settings(std::shared_ptr<LcuLink> link, boost::json::object game,
                                         boost::json::object input);

// thread: runtime. The current summoner's "gameName"; "" on any failure.
Task<std::string> lcu_current_game_name(std::shared_ptr<LcuLink> link);

// thread: any (blocking). write_file_via_temp with the text
// "Couldn't write {path}: {error}", after removing the target's own
// temporaries that an earlier write cut short left beside it.
Result<void> replace_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace tarnwick::game_settings
