#pragma once
// A settings tree: section name -> setting key -> value, both levels in byte
// order, each name once. Values are JSON booleans, numbers or strings.
#include <boost/json/value.hpp>

#include <map>
#include <string>
#include <string_view>

namespace tarnwick::game_settings {

using SettingsSection = std::map<std::string, boost::json::value>;
using SettingsTree = std::map<std::string, SettingsSection>;

// The three trees, in this order everywhere: the client's game settings, its
// input settings and game.cfg's [Performance] section.
enum class SettingsPart { Game = 0, Input = 1, GameCfg = 2 };
inline constexpr int kPartCount = 3;
std::string_view part_key(SettingsPart part);  // "game", "input", "gameCfg"

struct ClientSettings {
  SettingsTree game;
  SettingsTree input;
  SettingsTree gameCfg;

  const SettingsTree& tree(SettingsPart part) const;
};

// A value the settings transfer carries: a boolean, a finite number, or a
// text of at most 200 bytes holding none of NUL, LF and CR.
bool is_setting_value(const boost::json::value& value);

// The usable part of a client answer: object members that are objects become
// sections, settings that fail is_setting_value are dropped, and so are the
// sections left empty. Anything but an object gives an empty tree.
SettingsTree filter_settings_tree(const boost::json::value& value);

// The tree as a JSON object of sections (members in byte order).
boost::json::object tree_to_json(const SettingsTree& tree);

// Both numbers: equal when they differ by less than 0.000001; otherwise the
// same type and content.
bool same_setting_value(const boost::json::value& a, const boost::json::value& b);

}  // namespace tarnwick::game_settings
