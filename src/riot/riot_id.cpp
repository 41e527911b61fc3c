/*
 * Splits user-typed Riot ID text into name and tag, trimming before and after the split.
 */
#include "riot/riot_id.hpp"

#include "core/text/unicode.hpp"

namespace tarnwick {

Result<RiotId> parse_riot_id(std::string_view text) {
  constexpr const char* kError = "Enter a Riot ID like Name#TAG";
  std::string_view whole = text::trim(text);
  auto hash = whole.find('#');
  if (hash == std::string_view::npos) return fail(kError);
  std::string_view name = text::trim(whole.substr(0, hash));
  // " Ab # EU#1 " gives name "Ab" and tag "EU#1": the split is at the first '#'.
  std::string_view tag = text::trim(whole.substr(hash + 1));
  if (name.empty() || tag.empty()) return fail(kError);
  return RiotId{std::string(name), std::string(tag)};
}

}  // namespace tarnwick
