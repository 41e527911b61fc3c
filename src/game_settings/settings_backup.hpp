#pragma once
// game_settings_backup.json: the complete settings before the last apply.
#include <optional>
#include <string>
#include <string_view>

#include "game_settings/settings_tree.hpp"

namespace tarnwick::game_settings {

inline constexpr std::string_view kBackupFileName = "game_settings_backup.json";

struct SettingsBackup {
  std::string takenAt;  // empty when the file has none
  ClientSettings settings;
};

// Compact JSON, members in byte order: format, game, gameCfg, input, takenAt.
std::string settings_backup_text(const ClientSettings& settings, std::string_view taken_at);

// None unless the text is an object whose "format" is
// "tarnwick-settings-backup" and which has "game" and "input".
std::optional<SettingsBackup> read_settings_backup(std::string_view text);

}  // namespace tarnwick::game_settings
