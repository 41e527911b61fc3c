#pragma once
// Riot match ids ("EUW1_7123456789") ordered by their game number.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

inline constexpr std::size_t merged_match_ids_limit = 100;

// The number after the last "_" (the whole id when there is none): an
// optional "+", then digits only; anything else, or a value past 2^64-1, 0.
std::uint64_t trailing_number_key(std::string_view id);

// Both lists, newest (highest number) first, sorted stably, consecutive
// repeats removed, at most 100 ids. Fewer than two ids come back unchanged.
std::vector<std::string> merge_match_ids(std::vector<std::string> first, std::vector<std::string> second);

}  // namespace tarnwick
