/*
 * Computes the shared derived quantities and the 21-value metric vector of one participant. Team
 * sums go through saturating_add. metric_values takes the minutes and the player's position from
 * the context, but sums kills and damage over q's own team, and fills each index to match a row of
 * metric_table.
 */
#include "core/vexa/metrics.hpp"

#include <algorithm>
#include <cmath>

#include "core/saturating.hpp"

namespace tarnwick {

double game_minutes(const MatchSummary& match) {
  // Duration is read as seconds: 90 gives 1.5, and anything under 60 gives 1.
  return std::max(static_cast<double>(match.duration) / 60.0, 1.0);
}

// Zero and one death share the divisor 1, so deathless games never divide by zero.
std::int64_t death_divisor(const Participant& p) { return p.deaths >= 2 ? p.deaths : 1; }

std::int64_t team_kills(const MatchSummary& match, const Participant& p) {
  std::int64_t sum = 0;
  for (const auto& q : match.participants)
    if (q.teamId == p.teamId) sum = saturating_add(sum, q.kills);
  return sum;
}

double kill_participation(const MatchSummary& match, const Participant& p) {
  const std::int64_t kills = team_kills(match, p);
  if (kills <= 0) return 0.0;  // also covers a match without participants
  return static_cast<double>(saturating_add(p.kills, p.assists)) / static_cast<double>(kills);
}

bool is_feeding(const MatchSummary& match, const Participant& p) {
  if (p.deaths < 7) return false;
  // Seven or more deaths with no participants to compare against count as feeding.
  if (match.participants.empty()) return true;
  // Example: 8 deaths with kills plus assists 3 of the team's 10 gives 0.3 < 0.4, so feeding.
  return team_kills(match, p) <= 0 || kill_participation(match, p) < 0.4;
}

double index_score(double v, double b, bool higher_is_better) {
  // Example: v 6 against b 4, higher better: d 6, diff 2, 50 + 50 * 2 / 6 ≈ 66.7. Both zero reach
  // the 1e-9 floor and give 50.
  const double d = std::fmax(std::fmax(std::fabs(v), std::fabs(b)), 1e-9);
  const double diff = higher_is_better ? v - b : b - v;
  return std::clamp(50.0 + 50.0 * diff / d, 0.0, 100.0);
}

MetricValues metric_values(const LaneGame& context, const Participant& q) {
  const MatchSummary& match = *context.match;
  const double minutes = game_minutes(match);
  std::int64_t team_kill_sum = 0;
  std::int64_t team_damage = 0;
  for (const auto& other : match.participants) {
    if (other.teamId != q.teamId) continue;
    team_kill_sum = saturating_add(team_kill_sum, other.kills);
    team_damage = saturating_add(team_damage, other.damage);
  }
  const auto per_minute = [minutes](std::int64_t count) { return static_cast<double>(count) / minutes; };
  const double divisor = static_cast<double>(death_divisor(q));
  const std::int64_t takedowns = saturating_add(q.kills, q.assists);
  const std::int64_t structures = saturating_add(q.turretTakedowns, q.objectiveTakedowns);
  // Computed once because rows 3 and 16 both use it.
  const double kp = team_kill_sum > 0 ? static_cast<double>(takedowns) / static_cast<double>(team_kill_sum) : 0.0;

  MetricValues v;
  v[0] = per_minute(q.damage);
  v[1] = per_minute(q.damageTaken);
  v[2] = per_minute(takedowns);
  v[3] = kp;
  // The cs row stays empty for both player and opponent when the context player is UTILITY.
  if (context.player->position != "UTILITY") v[4] = per_minute(q.cs);
  v[5] = per_minute(q.gold);
  v[6] = per_minute(q.vision);
  v[7] = per_minute(q.wardsPlaced);
  v[8] = per_minute(q.wardsKilled);
  v[9] = per_minute(q.controlWards);
  // First blood adds one to the early takedowns.
  v[10] = static_cast<double>(saturating_add(q.earlyTakedowns, q.firstBlood ? 1 : 0));
  v[11] = static_cast<double>(q.soloKills);
  v[12] = team_damage > 0 ? static_cast<double>(q.damage) / static_cast<double>(team_damage) : 0.0;
  v[13] = per_minute(q.deaths);
  v[14] = per_minute(q.timeDead);
  // Damage taken per death divisor, not per minute.
  v[15] = static_cast<double>(q.damageTaken) / divisor;
  v[16] = kp;
  v[17] = static_cast<double>(structures);
  v[18] = per_minute(q.allyHealShield);
  v[19] = static_cast<double>(saturating_add(takedowns, structures)) / divisor;
  v[20] = static_cast<double>(saturating_add(q.damageObjectives, q.damage)) / divisor;
  return v;
}

}  // namespace tarnwick
