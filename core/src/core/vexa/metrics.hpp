#pragma once
// The fixed vocabulary of the performance index: the 21 metric rows, the
// eight areas, the headline metrics, and the small derived quantities every
// form of the index shares.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/riot/match_summary.hpp"

namespace tarnwick {

// One scored game: the match, the player's participant and a compared
// participant of the same match. Metrics read only `match` and `player` as
// context (minutes, team sums, the player's position for cs).
struct LaneGame {
  const MatchSummary* match = nullptr;
  const Participant* player = nullptr;
  const Participant* opponent = nullptr;
};

// Game length in minutes, at least one.
double game_minutes(const MatchSummary& match);
// Deaths when two or more, else 1.
std::int64_t death_divisor(const Participant& p);
// Kills of p's team, p included.
std::int64_t team_kills(const MatchSummary& match, const Participant& p);
// (kills + assists) / team kills; 0 without team kills.
double kill_participation(const MatchSummary& match, const Participant& p);
// 7 or more deaths with little part in the team's kills.
bool is_feeding(const MatchSummary& match, const Participant& p);
// v against benchmark b on a 0-100 scale; 50 when equal.
double index_score(double v, double b, bool higher_is_better);

// Area positions in `area_table` (and in every `Vexa`'s `areas`).
namespace area {
enum : std::size_t { fighting, farming, vision, aggression, survival, teamplay, consistency, composure };
}
inline constexpr std::size_t area_count = 8;

struct AreaInfo {
  std::string_view key;
  std::string_view name;
};
inline constexpr std::array<AreaInfo, area_count> area_table{{
    {"fighting", "Fighting"},
    {"farming", "Farming"},
    {"vision", "Vision"},
    {"aggression", "Aggression"},
    {"survival", "Survival"},
    {"teamplay", "Teamplay"},
    {"consistency", "Consistency"},
    {"composure", "Composure"},
}};

struct MetricRow {
  std::size_t area;
  bool higher_is_better;
};
inline constexpr std::size_t metric_count = 21;
// Row i here is the metric computed at index i by `metric_values`.
inline constexpr std::array<MetricRow, metric_count> metric_table{{
    {area::fighting, true},    // damage / minute
    {area::fighting, true},    // damage taken / minute
    {area::fighting, true},    // (kills + assists) / minute
    {area::fighting, true},    // kill participation
    {area::farming, true},     // cs / minute; none when the context's player supports
    {area::farming, true},     // gold / minute
    {area::vision, true},      // vision score / minute
    {area::vision, true},      // wards placed / minute
    {area::vision, true},      // wards killed / minute
    {area::vision, true},      // control wards / minute
    {area::aggression, true},  // early takedowns, +1 for first blood
    {area::aggression, true},  // solo kills
    {area::aggression, true},  // share of the team's champion damage
    {area::survival, false},   // deaths / minute
    {area::survival, false},   // time dead / minute
    {area::survival, true},    // damage taken / death divisor
    {area::teamplay, true},    // kill participation
    {area::teamplay, true},    // turret + objective takedowns
    {area::teamplay, true},    // heals and shields on allies / minute
    {area::composure, true},   // (kills + assists + objectives + turrets) / death divisor
    {area::composure, true},   // (objective damage + champion damage) / death divisor
}};

// Rows of the first six areas: the two composure rows are the last ones.
inline constexpr std::size_t lane_area_rows = 19;

// Damage / minute, gold / minute, kill participation, vision / minute.
inline constexpr std::array<std::size_t, 4> headline_rows{0, 5, 3, 6};

using MetricValues = std::array<std::optional<double>, metric_count>;

// Every metric of participant q, with `context` giving the match and the
// player whose position decides the cs row.
MetricValues metric_values(const LaneGame& context, const Participant& q);

}  // namespace tarnwick
