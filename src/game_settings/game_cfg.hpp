#pragma once
// The game's game.cfg: only its [Performance] section is read and rewritten;
// every other line keeps its text.
#include <boost/json/value.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game_settings/settings_tree.hpp"

namespace tarnwick::game_settings {

// {install folder}/Config/game.cfg
std::filesystem::path game_cfg_path(const std::filesystem::path& install_dir);

struct GameCfg {
  std::optional<std::string> text;  // none: missing, unreadable or not UTF-8
  SettingsTree tree;                // the section "Performance" when it holds a usable line
};

// Pure: the [Performance] settings of a file's text (a later line of the
// same key wins; keys of 1 to 80 letters, digits, blanks and "_" only).
SettingsTree parse_game_cfg(std::string_view text);

// thread: any (blocking file read). Never fails.
GameCfg read_game_cfg(const std::filesystem::path& path);

// Pure: replaces the values of the keys of `values` that the [Performance]
// section already has, writing "key=value" (a boolean as 1 or 0, a number as
// its JSON text). Adds no key; line endings become uniform: CR LF when the
// text holds one anywhere, else LF.
std::string rewrite_performance_section(std::string_view text, const std::map<std::string, boost::json::value>& values);

}  // namespace tarnwick::game_settings
