/*
 * Takes a game version either from the cached version file or from Data Dragon's version list, and
 * gives nothing when the text fails the UTF-8 check, the trim or the version-format check.
 */
#include "ddragon/game_version.hpp"

#include "fs/files.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

std::optional<std::string> read_stored_version(const std::filesystem::path& dir) {
  auto content = fs::read_file(dir / "current_version.txt");
  if (!content || !text::is_valid_utf8(*content)) return std::nullopt;
  std::string_view version = text::trim(*content);
  if (!fs::is_game_version(version)) return std::nullopt;
  return std::string(version);
}

std::optional<std::string> newest_version_in(const boost::json::value& versions) {
  const auto* list = versions.if_array();
  if (!list || list->empty()) return std::nullopt;
  // Only the first entry is looked at; later entries are never searched.
  const auto* first = list->front().if_string();
  if (!first || !fs::is_game_version(*first)) return std::nullopt;
  return std::string(first->data(), first->size());
}

}  // namespace tarnwick
