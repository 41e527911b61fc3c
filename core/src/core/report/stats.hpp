#pragma once
// Statistics of a set of games and the trend between two such sets.
#include <span>

#include "core/report/report_record.hpp"
#include "core/riot/match_summary.hpp"

namespace tarnwick {

// One game of the player: the match and the player's participant in it.
struct PlayerGame {
  const MatchSummary* match = nullptr;
  const Participant* player = nullptr;
};

// An empty list gives zeros; every value is finite.
Stats stats_over_games(std::span<const PlayerGame> games);

// Percentage changes from `earlier` to `recent`, each null against an
// earlier value of (nearly) zero.
Trend trend_between(const Stats& recent, const Stats& earlier);

}  // namespace tarnwick
