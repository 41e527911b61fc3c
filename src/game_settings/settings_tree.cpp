/*
 * Helpers over the three settings trees. They name a part, pick a tree, decide which JSON values
 * count as settings, filter a client answer down to those values, turn a tree back into JSON, and
 * compare two values with a tolerance for numbers. The filter uses is_setting_value itself, so
 * every value a filtered tree holds also passes that check.
 */
#include "game_settings/settings_tree.hpp"

#include <cmath>

namespace tarnwick::game_settings {

namespace bj = boost::json;

std::string_view part_key(SettingsPart part) {
  switch (part) {
    case SettingsPart::Game: return "game";
    case SettingsPart::Input: return "input";
    case SettingsPart::GameCfg: return "gameCfg";
  }
  // Reached only for a value outside the three enumerators.
  return "";
}

const SettingsTree& ClientSettings::tree(SettingsPart part) const {
  switch (part) {
    case SettingsPart::Game: return game;
    case SettingsPart::Input: return input;
    case SettingsPart::GameCfg: break;
  }
  // Any part other than Game and Input, including one outside the enum, falls to gameCfg, so a
  // tree is always returned.
  return gameCfg;
}

namespace {

bool is_number(const bj::value& v) { return v.is_int64() || v.is_uint64() || v.is_double(); }

double as_double(const bj::value& v) {
  if (v.is_int64()) return static_cast<double>(v.get_int64());
  if (v.is_uint64()) return static_cast<double>(v.get_uint64());
  return v.get_double();
}

}  // namespace

bool is_setting_value(const bj::value& value) {
  if (value.is_bool() || value.is_int64() || value.is_uint64()) return true;
  // NaN and infinities are refused because JSON text cannot hold them.
  if (value.is_double()) return std::isfinite(value.get_double());
  if (!value.is_string()) return false;
  const auto& text = value.get_string();
  // The limit is 200 bytes of UTF-8, not 200 characters.
  if (text.size() > 200) return false;
  for (char c : text)
    if (c == '\0' || c == '\n' || c == '\r') return false;
  return true;
}

SettingsTree filter_settings_tree(const bj::value& value) {
  SettingsTree tree;
  const auto* sections = value.if_object();
  if (!sections) return tree;
  for (const auto& section : *sections) {
    const auto* settings = section.value().if_object();
    if (!settings) continue;
    SettingsSection kept;
    for (const auto& setting : *settings)
      if (is_setting_value(setting.value())) kept[std::string(setting.key())] = setting.value();
    // A section is kept only if at least one of its settings survives.
    if (!kept.empty()) tree[std::string(section.key())] = std::move(kept);
  }
  return tree;
}

bj::object tree_to_json(const SettingsTree& tree) {
  bj::object out;
  for (const auto& [section, settings] : tree) {
    bj::object keys;
    for (const auto& [key, value] : settings) keys.emplace(key, value);
    out.emplace(section, std::move(keys));
  }
  return out;
}

bool same_setting_value(const bj::value& a, const bj::value& b) {
  // Comparing as doubles lets the integer 1 match the double 1.0000001, since they differ by 1e-7.
  // A number against a boolean or string goes to == and differs.
  if (is_number(a) && is_number(b)) return std::fabs(as_double(a) - as_double(b)) < 0.000001;
  return a == b;
}

}  // namespace tarnwick::game_settings
