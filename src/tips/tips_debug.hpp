#pragma once
// The tips debug log: while "tips_debug.on" exists in the cache folder, each
// answered request appends one line to "tips_debug.jsonl" there.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tips/matchup_tips.hpp"

namespace tarnwick {

// One compact JSON line (keys in ascending order, "\n" at the end).
std::string tips_debug_line(const TipsRequest& request, const std::vector<EnemyInfo>& enemies,
                            const MatchupTips& answer, std::int64_t unix_ms);

// thread: any (blocking file work). Appends the line while the switch exists;
// failures are ignored.
void append_tips_debug(const std::filesystem::path& cache_dir, const std::string& line);

// Milliseconds since 1970 on the wall clock, 0 before it.
std::int64_t unix_millis_now();

}  // namespace tarnwick
