#pragma once
// The index over a set of games: every metric placed as a percentile among
// the lane opponents' values in the same games, consistency against the
// opponents' steadiness, feeding, and tilt.
#include <optional>
#include <span>
#include <vector>

#include "core/vexa/metrics.hpp"
#include "core/vexa/vexa_record.hpp"

namespace tarnwick {

// `scored` points at entries of `history` (the player's whole lane-game list
// from pair_lane_opponents, which holds each match record once), in any
// order and any subset; the history only serves to find the game before each
// scored one for tilt. An empty `scored`
// gives the neutral index (every area 50) with the tilt note.
Vexa score_vexa_over_games(std::span<const LaneGame* const> scored, std::span<const LaneGame> history);

// The arithmetic mean, summed in list order (0 for an empty list). A list of
// equal values gives exactly that value (0.1 three times summed and divided
// by 3 does not), so a player level with every opponent ties at 50 instead
// of losing by a rounding error.
double mean_of(std::span<const double> values);

// Sample standard deviation over |mean|; none below two values or for a mean
// of (nearly) zero.
std::optional<double> coefficient_of_variation(std::span<const double> values);

// Where `value` falls among `sorted` (ascending), ties counting half, as a
// 0-100 score reversed for lower-is-better rows; 50 for an empty list.
double percentile_score(std::span<const double> sorted, double value, bool higher_is_better);

}  // namespace tarnwick
