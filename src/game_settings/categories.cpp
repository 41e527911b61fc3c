/*
 * Sorts every setting into one of the seven categories and maps categories and parts to and from
 * their text keys. categorize_setting decides by part first: each game.cfg setting is Graphics,
 * and input settings become QuickCast or Keybinds by section and action prefix. Game settings go
 * through ordered checks in categorize_game, where the first match wins. Lookups in both
 * directions go by the enum's index into the key array.
 */
#include "game_settings/categories.hpp"

#include <algorithm>
#include <initializer_list>

namespace tarnwick::game_settings {

namespace {

// Indexed by SettingsCategory's numeric value, so this order has to follow the enum's order.
constexpr std::array<std::string_view, kCategoryCount> kCategoryKeys{
    "keybinds", "quickCast", "gameplay", "interface", "camera", "sound", "graphics"};

bool one_of(std::string_view key, std::initializer_list<std::string_view> names) {
  return std::ranges::find(names, key) != names.end();
}

SettingsCategory categorize_game(std::string_view section, std::string_view key) {
  using C = SettingsCategory;
  const bool hud = section == "HUD";
  const bool general = section == "General";
  // Order matters: a key starting with "SmartCast" is QuickCast in any section, before the Camera
  // check. Any key containing "Camera" is then Camera before the General fallback to Gameplay.
  if ((hud && one_of(key, {"ShowAttackRadius", "SmartCastOnKeyRelease"})) ||
      (general && key == "ClampCastTargetLocationWithinMaxRange") || key.starts_with("SmartCast"))
    return C::QuickCast;
  if ((general && key == "SnapCameraOnRespawn") ||
      (hud && one_of(key, {"CameraLockMode", "MapScrollSpeed", "KeyboardScrollSpeed", "ScrollSmoothingEnabled",
                           "MiddleClickDragScrollEnabled"})) ||
      key.find("Camera") != std::string_view::npos)
    return C::Camera;
  if (hud && key == "Movement Mode") return C::Gameplay;
  if (general && one_of(key, {"ThemeMusic", "EnableAudio"})) return C::Sound;
  if (general && one_of(key, {"WindowMode", "WaitForVerticalSync"})) return C::Graphics;
  if (general && one_of(key, {"ShowGodray", "CursorScale", "HideEyeCandy", "CursorOverride", "ShowCursorLocator",
                              "RelativeTeamColors"}))
    return C::Interface;
  // Other General keys are Gameplay. Keys outside HUD, General and Volume, including unknown
  // sections, end as Interface.
  if (general) return C::Gameplay;
  if (section == "Volume") return C::Sound;
  return C::Interface;
}

}  // namespace

// Expects one of the seven enumerators; the cast is used directly as the array index.
std::string_view category_key(SettingsCategory category) { return kCategoryKeys[static_cast<int>(category)]; }

std::optional<SettingsCategory> category_from_key(std::string_view key) {
  for (int i = 0; i < kCategoryCount; ++i)
    if (kCategoryKeys[i] == key) return static_cast<SettingsCategory>(i);
  return std::nullopt;
}

// Tries part_key for each of kPartCount parts, so it is the exact inverse of part_key; unknown or
// differently cased text gives none.
std::optional<SettingsPart> part_from_key(std::string_view key) {
  for (int i = 0; i < kPartCount; ++i)
    if (part_key(static_cast<SettingsPart>(i)) == key) return static_cast<SettingsPart>(i);
  return std::nullopt;
}

SettingsCategory categorize_setting(SettingsPart part, std::string_view section, std::string_view key) {
  switch (part) {
    case SettingsPart::GameCfg: return SettingsCategory::Graphics;
    // For example, evtSmartCastSpell1 in any section is QuickCast, while evtCastSpell1 outside
    // Quickbinds stays Keybinds.
    case SettingsPart::Input:
      if (section == "Quickbinds" || key.starts_with("evtSmartCast") || key.starts_with("evtSelfCast") ||
          key.starts_with("evtNormalCast"))
        return SettingsCategory::QuickCast;
      return SettingsCategory::Keybinds;
    case SettingsPart::Game: break;
  }
  return categorize_game(section, key);
}

}  // namespace tarnwick::game_settings
