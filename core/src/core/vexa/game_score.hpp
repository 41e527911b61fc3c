#pragma once
// The per-game index: one player in one match against the lane opponent (or
// the enemy team), and against the player's own earlier games.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/riot/match_summary.hpp"
#include "core/vexa/metrics.hpp"
#include "core/vexa/vexa_record.hpp"

namespace tarnwick {

// A benchmark: the value each metric row is compared against, or none.
using Benchmark = MetricValues;

// Mean of each metric over the compared participants, measured in the
// player's context (match, player).
Benchmark mean_over_opponents(const MatchSummary& match, const Participant& player,
                              std::span<const Participant* const> compared);

// Mean of each metric over the player's own games, each measured in its own
// match.
Benchmark mean_over_baseline(std::span<const LaneGame> baseline);

// One optional mean per area, in area-table order.
using AreaMeans = std::array<std::optional<double>, area_count>;

// The player of `context` against `benchmark`; `feeding_rate` is the share
// of the benchmark's games or participants that fed, from 0 to 1.
AreaMeans score_vexa_areas(const LaneGame& context, const Benchmark& benchmark, double feeding_rate);

// Rounds the area means into the record; an area without a mean scores 50.
Vexa vexa_from_areas(const AreaMeans& means, std::uint64_t games);

// Half away from zero, as every index score is rounded.
double round_score(double value);

// `other_matches` may hold anything: games without the player and the game
// itself (matched by id) are ignored when the self baseline is chosen.
GameVexa score_game_vexa(const MatchSummary& match, std::string_view puuid,
                         std::span<const MatchSummary> other_matches);
// The same over records held elsewhere (an in-memory index of the cache).
GameVexa score_game_vexa(const MatchSummary& match, std::string_view puuid,
                         std::span<const MatchSummary* const> other_matches);

}  // namespace tarnwick
