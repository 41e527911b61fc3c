#include "core/vexa/tilt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/saturating.hpp"
#include "core/vexa/index_over_games.hpp"

namespace tarnwick {
namespace {

// A game started more than an hour after the previous one ended is a new
// session: the earlier result no longer weighs on it.
constexpr std::int64_t session_gap_ms = 3'600'000;
constexpr std::size_t min_games_each_side = 5;

// A scored game that follows another history game closely enough.
struct Counted {
  std::size_t game;  // index in the scored games
  bool after_win;
};

// Game scores of the counted games: the mean of the lane-area means, each
// row placed among the opponents' values of all scored games; none when no
// row has a value. Walks row by row so each sorted row stays in cache; per
// game the rows still add up in table order.
std::vector<std::optional<double>> game_scores(std::span<const Counted> counted, const GameMetricTable& own,
                                               std::span<const std::span<const double>> sorted_opponents) {
  constexpr std::size_t lane_areas = area::teamplay + 1;  // fighting .. teamplay: rows 1 to 19
  std::vector<double> sum(counted.size() * lane_areas, 0.0);
  std::vector<std::uint8_t> count(counted.size() * lane_areas, 0);
  for (std::size_t row = 0; row < lane_area_rows; ++row) {
    const MetricRow& info = metric_table[row];
    for (std::size_t k = 0; k < counted.size(); ++k) {
      const double value = own.at(row, counted[k].game);
      if (std::isnan(value)) continue;
      sum[k * lane_areas + info.area] += percentile_score(sorted_opponents[row], value, info.higher_is_better);
      ++count[k * lane_areas + info.area];
    }
  }
  std::vector<std::optional<double>> out(counted.size());
  for (std::size_t k = 0; k < counted.size(); ++k) {
    double total = 0;
    std::size_t areas = 0;
    for (std::size_t a = 0; a < lane_areas; ++a) {
      if (count[k * lane_areas + a] == 0) continue;
      total += sum[k * lane_areas + a] / static_cast<double>(count[k * lane_areas + a]);
      ++areas;
    }
    if (areas > 0) out[k] = total / static_cast<double>(areas);
  }
  return out;
}

}  // namespace

std::string_view tilt_text(double drop_pct) {
  if (drop_pct < -15.0) return "Losses noticeably affect your next game.";
  if (drop_pct < -8.0) return "A small dip after losses.";
  return "You hold steady well.";
}

double tilt_score(double drop_pct) { return std::clamp(100.0 + 4.0 * drop_pct, 0.0, 100.0); }

TiltOutcome measure_tilt(std::span<const LaneGame* const> scored, std::span<const LaneGame> history,
                         const GameMetricTable& own, std::span<const std::span<const double>> sorted_opponents) {
  // Where a scored game sits in the history: scored games point into it, and
  // a history from pair_lane_opponents holds each record once, so the entry
  // itself is the first one of its match. A game from elsewhere is looked up.
  const auto history_index = [&](const LaneGame& g) -> std::optional<std::size_t> {
    if (!history.empty() && &g >= history.data() && &g < history.data() + history.size())
      return static_cast<std::size_t>(&g - history.data());
    for (std::size_t i = 0; i < history.size(); ++i)
      if (history[i].match == g.match) return i;
    return std::nullopt;
  };

  std::vector<Counted> counted;
  for (std::size_t i = 0; i < scored.size(); ++i) {
    const LaneGame& g = *scored[i];
    const auto index = history_index(g);
    if (!index || *index == 0) continue;
    const LaneGame& prev = history[*index - 1];
    const std::int64_t prev_end = saturating_add(prev.match->created, saturating_mul(prev.match->duration, 1000));
    if (saturating_sub(g.match->created, prev_end) > session_gap_ms) continue;
    counted.push_back({i, prev.player->win});
  }
  const std::vector<std::optional<double>> scores = game_scores(counted, own, sorted_opponents);
  std::vector<double> after_loss, after_win;
  for (std::size_t k = 0; k < counted.size(); ++k)
    if (const std::optional<double>& score = scores[k])
      (counted[k].after_win ? after_win : after_loss).push_back(*score);

  TiltOutcome out;
  if (after_loss.size() < min_games_each_side || after_win.size() < min_games_each_side) return out;
  const double win_mean = mean_of(after_win);
  if (!(win_mean > 0)) return out;
  const double drop_pct = (mean_of(after_loss) - win_mean) / win_mean * 100.0;
  out.tilt = Tilt{drop_pct, after_loss.size(), after_win.size(), std::string(tilt_text(drop_pct))};
  out.score = tilt_score(drop_pct);
  return out;
}

}  // namespace tarnwick
