/*
 * Scores a player over a set of lane games. For each metric row, the player's mean is placed as a
 * percentile among the lane opponents' values in the same games, and the percentiles are averaged
 * per area. Headline-row coefficients of variation feed consistency, while feeding rates and tilt
 * feed composure. score_vexa_over_games fills one buffer with the player and opponent tables and
 * compacts and sorts each opponent row in place. It then passes the untouched player table and the
 * sorted rows to measure_tilt before vexa_from_areas rounds the area means.
 */
#include "core/vexa/index_over_games.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/vexa/game_score.hpp"
#include "core/vexa/score_list.hpp"
#include "core/vexa/tilt.hpp"

namespace tarnwick {
namespace {

// Only called after n > 0 has been checked.
double rate(std::size_t count, std::size_t n) { return static_cast<double>(count) / static_cast<double>(n); }

// Number of elements of the ascending `sorted` below `value` (or, with
// `or_equal`, not above it). Branch-free: the tilt places every game in every
// row, so this runs n * 19 times on lists of n values.
std::size_t count_before(std::span<const double> sorted, double value, bool or_equal) {
  if (sorted.empty()) return 0;
  const double* base = sorted.data();
  std::size_t len = sorted.size();
  // Keeps base at the last element known to pass the test and halves the window, so the final
  // compare decides whether base itself counts. Example: {1,2,2,3}, value 2, strict: probes 2 and
  // 2 fail, base[0]=1 passes, giving 1; with or_equal base moves to index 2, probe 3 fails, 2
  // passes, giving 3.
  while (len > 1) {
    const std::size_t half = len / 2;
    const double probe = base[half];
    base = (or_equal ? probe <= value : probe < value) ? base + half : base;
    len -= half;
  }
  return static_cast<std::size_t>(base - sorted.data()) + ((or_equal ? *base <= value : *base < value) ? 1 : 0);
}

}  // namespace

double mean_of(std::span<const double> values) {
  if (values.empty()) return 0;
  if (std::all_of(values.begin(), values.end(), [&](double v) { return v == values.front(); })) return values.front();
  double sum = 0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

std::optional<double> coefficient_of_variation(std::span<const double> values) {
  if (values.size() < 2) return std::nullopt;
  const double mean = mean_of(values);
  // A mean at or near zero would blow the ratio up, so such a row gives no value.
  if (std::fabs(mean) < 1e-9) return std::nullopt;
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  // Sample deviation divides by size - 1, which is at least 1 here.
  return std::sqrt(squares / static_cast<double>(values.size() - 1)) / std::fabs(mean);
}

double percentile_score(std::span<const double> sorted, double value, bool higher_is_better) {
  if (sorted.empty()) return 50.0;
  const std::size_t below = count_before(sorted, value, false);
  const std::size_t equal = count_before(sorted, value, true) - below;
  // Example: {1,2,2,3} and value 2 give below 1 and equal 2, so (1 + 1) / 4 * 100 = 50, which
  // stays 50 when reversed.
  const double pct =
      (static_cast<double>(below) + 0.5 * static_cast<double>(equal)) / static_cast<double>(sorted.size()) * 100.0;
  return higher_is_better ? pct : 100.0 - pct;
}

Vexa score_vexa_over_games(std::span<const LaneGame* const> scored, std::span<const LaneGame> history) {
  const std::size_t n = scored.size();
  // Row-major tables (row r of game i at r * n + i), NaN for no value, and
  // a scratch row, all in one allocation however many games are scored.
  constexpr double none = std::numeric_limits<double>::quiet_NaN();
  // With n = 0 the buffer is empty and every loop below is skipped.
  std::vector<double> buffer((2 * metric_count + 1) * n);
  double* const own = buffer.data();
  double* const opp = own + metric_count * n;
  double* const mine = opp + metric_count * n;
  for (std::size_t i = 0; i < n; ++i) {
    // Both sides use scored[i] as context, so the cs row follows the player's position for the
    // opponent too.
    const MetricValues player = metric_values(*scored[i], *scored[i]->player);
    const MetricValues opponent = metric_values(*scored[i], *scored[i]->opponent);
    for (std::size_t row = 0; row < metric_count; ++row) {
      own[row * n + i] = player[row].value_or(none);
      opp[row * n + i] = opponent[row].value_or(none);
    }
  }
  // Copies a row's values (skipping NaN) to `out`, keeping their game order;
  // `out` may be the row itself. Returns how many.
  const auto compact = [n](double* row, double* out) {
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (!std::isnan(row[i])) out[k++] = row[i];
    return k;
  };

  std::array<ScoreList, area_count> areas;
  std::array<std::span<const double>, metric_count> sorted_opponents;
  std::array<std::optional<double>, metric_count> cv_self, cv_opp;
  for (std::size_t row = 0; row < metric_count; ++row) {
    double* theirs = opp + row * n;
    // Opponent rows are compacted in place because only their sorted values are kept. The player's
    // row is copied to the scratch row so `own` stays positional for GameMetricTable lookups in
    // tilt.
    const std::size_t k_opp = compact(theirs, theirs);
    const std::size_t k_own = compact(own + row * n, mine);
    const std::span<const double> mine_row(mine, k_own);
    // Computed before sorting, so the opponents' deviations are summed in game order.
    if (std::find(headline_rows.begin(), headline_rows.end(), row) != headline_rows.end()) {
      cv_self[row] = coefficient_of_variation(mine_row);
      cv_opp[row] = coefficient_of_variation(std::span<const double>(theirs, k_opp));
    }
    std::sort(theirs, theirs + k_opp);
    sorted_opponents[row] = std::span<const double>(theirs, k_opp);
    // A row without player values, such as cs for a support, adds nothing to its area but keeps
    // its sorted opponent row for tilt.
    if (k_own == 0) continue;
    areas[metric_table[row].area].add(
        percentile_score(sorted_opponents[row], mean_of(mine_row), metric_table[row].higher_is_better));
  }

  // Steadier than the opponents scores above 50.
  for (std::size_t row : headline_rows) {
    if (!cv_self[row] || !cv_opp[row]) continue;
    // Example: cv_self 0.2 and cv_opp 0.3 give d 0.3 and 50 + 50 * 0.1 / 0.3 ≈ 66.7. Both zero hit
    // the 1e-9 floor and score 50.
    const double d = std::fmax(std::fmax(*cv_self[row], *cv_opp[row]), 1e-9);
    areas[area::consistency].add(std::clamp(50.0 + 50.0 * (*cv_opp[row] - *cv_self[row]) / d, 0.0, 100.0));
  }

  if (n > 0) {
    std::size_t self_feeding = 0, opp_feeding = 0;
    for (const LaneGame* g : scored) {
      self_feeding += is_feeding(*g->match, *g->player) ? 1 : 0;
      opp_feeding += is_feeding(*g->match, *g->opponent) ? 1 : 0;
    }
    const double self_rate = rate(self_feeding, n), opp_rate = rate(opp_feeding, n);
    // The 0.05 floor damps tiny rates: self 0 and opponents 0.02 give 50 + 50 * 0.02 / 0.05 = 70,
    // and both 0 give 50.
    const double d = std::fmax(std::fmax(opp_rate, self_rate), 0.05);
    areas[area::composure].add(std::clamp(50.0 + 50.0 * (opp_rate - self_rate) / d, 0.0, 100.0));
  }

  const GameMetricTable own_table{std::span<const double>(own, metric_count * n), n};
  const TiltOutcome tilt = measure_tilt(scored, history, own_table, sorted_opponents);
  // Tilt is one more composure entry beside the feeding score and the two composure metric rows.
  if (tilt.score) areas[area::composure].add(*tilt.score);

  AreaMeans means;
  // Areas with no entry stay empty for vexa_from_areas.
  for (std::size_t a = 0; a < area_count; ++a)
    if (areas[a].count > 0) means[a] = areas[a].sum / static_cast<double>(areas[a].count);
  Vexa out = vexa_from_areas(means, n);
  if (tilt.tilt) out.tilt = tilt.tilt;
  else out.tiltNote = std::string(tilt_note_not_enough);
  return out;
}

}  // namespace tarnwick
