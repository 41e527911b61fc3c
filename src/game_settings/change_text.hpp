#pragma once
// Short readable lines that say what a category's changes would do.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game_settings/preview.hpp"

namespace tarnwick::game_settings {

// At most four binding lines for key bindings and quick cast, three
// "{name} {value}" lines elsewhere, then "{n} other setting(s)".
std::vector<std::string> describe_setting_changes(const std::vector<SettingChange>& changes,
                                                  SettingsCategory category);

// "evtCastSpell1" -> "Q ability", "evtOpenShop" -> "Shop"; none when the
// action is not in the table.
std::optional<std::string> key_binding_label(std::string_view action);

// "[Shift][q],[<Unbound>]" -> {"Shift+Q"}.
std::vector<std::string> format_key_binding(std::string_view value);

// "Button 1" -> "Left click"; one character -> upper case; else unchanged.
std::string key_display_name(std::string_view key);

// "EnableAudio" -> "Enable audio", "Window_Mode" -> "Window Mode".
std::string setting_display_name(std::string_view key);

}  // namespace tarnwick::game_settings
