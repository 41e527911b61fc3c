#pragma once
// The performance report: cards per champion and position with statistics,
// trends, op.gg averages and the index over each card's lane games, plus the
// index over all the player's lane games.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/report/report_record.hpp"
#include "core/riot/match_summary.hpp"
#include "core/static_data/static_data.hpp"

namespace tarnwick {

// `tier`: the canonical tier from rank_comparison, or none. Never fails;
// whatever cannot be computed shows as null.
Report build_performance_report(std::span<const MatchSummary> matches, std::string_view puuid,
                                const BenchMap& benchmarks, const std::optional<std::string>& tier,
                                const StaticData& static_data, std::int64_t updated_at,
                                std::vector<std::string> notes);

}  // namespace tarnwick
