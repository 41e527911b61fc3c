#pragma once
// A player's lane games: full games in which exactly one enemy played the
// player's position, oldest first.
#include <span>
#include <string_view>
#include <vector>

#include "core/riot/match_summary.hpp"
#include "core/vexa/metrics.hpp"

namespace tarnwick {

// Records are borrowed: the result points into them. Equal creation times
// keep their input order.
std::vector<LaneGame> pair_lane_opponents(std::span<const MatchSummary> matches, std::string_view puuid);
std::vector<LaneGame> pair_lane_opponents(std::span<const MatchSummary* const> matches, std::string_view puuid);

}  // namespace tarnwick
