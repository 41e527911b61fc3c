#pragma once
// Riot's routing values and the check every identifier passes before it is
// put into a request path.
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace tarnwick {

// "americas", "asia", "europe" or "sea" for a platform id (exact,
// case-sensitive), else nothing.
std::optional<std::string_view> platform_region(std::string_view platform);

// The route the account service answers a platform on: its regional route,
// with "asia" for "sea" (the account service has no "sea" cluster).
std::optional<std::string_view> account_region(std::string_view platform);

// True for the four regional routes ("americas", "asia", "europe", "sea").
bool is_regional_route(std::string_view route);

// 1 to 99 bytes of ASCII letters, digits, '-' and '_'; else "Invalid id".
Result<void> validate_id(std::string_view id);

// Percent-encodes every byte outside ASCII letters, digits, '-', '.', '_'
// and '~', so the text stays one path segment whatever it holds.
std::string percent_encode(std::string_view text);

}  // namespace tarnwick
