/*
 * Maps Riot platform ids to regional routes by scanning a fixed table, and derives the
 * account-service route from that. Also checks and escapes identifiers before they enter request
 * paths.
 */
#include "riot/platform.hpp"

#include <array>
#include <utility>

namespace tarnwick {

std::optional<std::string_view> platform_region(std::string_view platform) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kRoutes{{
      {"na1", "americas"}, {"br1", "americas"}, {"la1", "americas"}, {"la2", "americas"},
      {"euw1", "europe"},  {"eun1", "europe"},  {"tr1", "europe"},   {"ru", "europe"},
      {"me1", "europe"},   {"kr", "asia"},      {"jp1", "asia"},     {"oc1", "sea"},
      {"sg2", "sea"},      {"tw2", "sea"},      {"vn2", "sea"},
  }};
  for (const auto& [id, route] : kRoutes)
    if (id == platform) return route;
  return std::nullopt;
}

std::optional<std::string_view> account_region(std::string_view platform) {
  auto route = platform_region(platform);
  // "oc1" maps to "sea" and becomes "asia". An unknown id stays empty, because an empty optional
  // never equals "sea".
  if (route == "sea") return "asia";
  return route;
}

bool is_regional_route(std::string_view route) {
  return route == "americas" || route == "asia" || route == "europe" || route == "sea";
}

namespace {
bool is_id_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
}  // namespace

Result<void> validate_id(std::string_view id) {
  // Both ends are refused: "" and a 100-byte id fail alike.
  if (id.empty() || id.size() > 99) return fail("Invalid id");
  for (char c : id)
    if (!is_id_char(c)) return fail("Invalid id");
  return {};
}

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    // '.' and '~' are kept here although validate_id refuses them. "a b#" becomes "a%20b%23", and
    // a byte such as 0xC3 becomes "%C3".
    if (is_id_char(static_cast<char>(c)) || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

}  // namespace tarnwick
