/*
 * Writes and reads the backup of the complete client settings. settings_backup_text puts the three
 * trees into one JSON object with a format tag and a time. read_settings_backup accepts only an
 * object with that tag and rebuilds each tree through filter_settings_tree, so unusable values are
 * dropped on the way in. Both functions use the same member names, so text from the writer reads
 * back.
 */
#include "game_settings/settings_backup.hpp"

#include "core/json/json.hpp"

namespace tarnwick::game_settings {

namespace bj = boost::json;

std::string settings_backup_text(const ClientSettings& settings, std::string_view taken_at) {
  bj::value backup = bj::object{{"format", "tarnwick-settings-backup"},
                                {"game", tree_to_json(settings.game)},
                                {"gameCfg", tree_to_json(settings.gameCfg)},
                                {"input", tree_to_json(settings.input)},
                                {"takenAt", taken_at}};
  // Sorting makes the text depend only on the settings and the time, not on the order the members
  // were inserted.
  json::sort_keys(backup);
  return json::write(backup);
}

std::optional<SettingsBackup> read_settings_backup(std::string_view text) {
  auto value = json::read_lenient(text);
  if (!value || !value->is_object()) return std::nullopt;
  const auto& object = value->get_object();
  const auto* format = object.if_contains("format");
  if (!format || !format->is_string() || format->get_string() != "tarnwick-settings-backup") return std::nullopt;
  const auto* game = object.if_contains("game");
  const auto* input = object.if_contains("input");
  // gameCfg is not required, so a backup without it still reads, with an empty gameCfg tree.
  if (!game || !input) return std::nullopt;

  SettingsBackup backup;
  // A takenAt that is missing or not a string leaves takenAt empty instead of failing the read.
  if (const auto* taken = object.if_contains("takenAt"); taken && taken->is_string())
    backup.takenAt = std::string(taken->get_string());
  // A game or input member that is not an object gives an empty tree, and the read still succeeds.
  backup.settings.game = filter_settings_tree(*game);
  backup.settings.input = filter_settings_tree(*input);
  if (const auto* cfg = object.if_contains("gameCfg")) backup.settings.gameCfg = filter_settings_tree(*cfg);
  return backup;
}

}  // namespace tarnwick::game_settings
