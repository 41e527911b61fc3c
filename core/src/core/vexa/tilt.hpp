#pragma once
// Tilt: how the player's game score after a lost game compares with the one
// after a won game.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/vexa/metrics.hpp"
#include "core/vexa/vexa_record.hpp"

namespace tarnwick {

inline constexpr std::string_view tilt_note_not_enough = "Not enough games after losses to measure tilt yet.";

struct TiltOutcome {
  std::optional<Tilt> tilt;    // set when measured
  std::optional<double> score; // the composure score, set with `tilt`
};

// Metric values of the scored games by row: row r of game i is at
// values[r * games + i]; NaN where the game has no value for the row.
struct GameMetricTable {
  std::span<const double> values;
  std::size_t games = 0;
  double at(std::size_t row, std::size_t game) const { return values[row * games + game]; }
};

// `own` holds the player's metrics in the scored games (in `scored` order);
// sorted_opponents[row] the opponents' values of each row over all scored
// games, ascending.
TiltOutcome measure_tilt(std::span<const LaneGame* const> scored, std::span<const LaneGame> history,
                         const GameMetricTable& own, std::span<const std::span<const double>> sorted_opponents);

// The verdict for a drop (negative: worse after losses), in percent.
std::string_view tilt_text(double drop_pct);
// 100 for no drop or a gain, 0 for a drop of 25 % or more.
double tilt_score(double drop_pct);

}  // namespace tarnwick
