#pragma once
// The seven categories a settings document is sorted into, and the one rule
// that files every setting under exactly one of them.
#include <array>
#include <optional>
#include <string_view>

#include "game_settings/settings_tree.hpp"

namespace tarnwick::game_settings {

// The index fixes the order in which categories are listed and compared.
enum class SettingsCategory { Keybinds = 0, QuickCast, Gameplay, Interface, Camera, Sound, Graphics };
inline constexpr int kCategoryCount = 7;

std::string_view category_key(SettingsCategory category);
// Exact, case-sensitive; no other text names a category.
std::optional<SettingsCategory> category_from_key(std::string_view key);
std::optional<SettingsPart> part_from_key(std::string_view key);

// Pure: which category a setting of `part` in `section` belongs to.
SettingsCategory categorize_setting(SettingsPart part, std::string_view section, std::string_view key);

}  // namespace tarnwick::game_settings
