/*
 * Pulls a share code out of user text: the part after the last slash, ignoring surrounding space
 * and trailing slashes, if it is ten characters of 2-9 and a-z.
 */
#include "game_settings/share_code.hpp"

#include <algorithm>

#include "core/text/unicode.hpp"

namespace tarnwick::game_settings {

namespace {

bool is_code_char(char c) { return (c >= '2' && c <= '9') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<std::string> parse_share_code(std::string_view text) {
  text = text::trim(text);
  while (text.ends_with('/')) text.remove_suffix(1);
  if (const auto slash = text.rfind('/'); slash != std::string_view::npos) text.remove_prefix(slash + 1);
  if (text.size() != 10 || !std::ranges::all_of(text, is_code_char)) return std::nullopt;
  return std::string(text);
}

}  // namespace tarnwick::game_settings
