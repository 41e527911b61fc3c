#pragma once
// How much of the service's own answers is read. The real ones (tier list,
// patch changes, search, rank history, compare, share list) are tens of KB,
// so a few hostile answers at once cannot hold much memory.
#include <cstddef>

namespace tarnwick {

// The longest answer body, and the longest stored copy of one.
inline constexpr std::size_t kMaxServiceBody = std::size_t{1} << 20;

// What an answer may hold once read: a real answer takes about 4 bytes per
// byte of text, while text of "0," or "{}," would take 8 or more.
constexpr std::size_t service_value_budget(std::size_t max_body) { return 4 * max_body; }

}  // namespace tarnwick
