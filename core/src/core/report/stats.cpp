/*
 * Sums a set of the player's games into Stats and compares two Stats as percentage changes;
 * cards.cpp calls both. Totals are added with saturating_add, and per-minute figures divide each
 * total by the summed length of all the games rather than averaging per game.
 */
#include "core/report/stats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/saturating.hpp"
#include "core/vexa/metrics.hpp"

namespace tarnwick {

Stats stats_over_games(std::span<const PlayerGame> games) {
  std::uint64_t wins = 0;
  std::int64_t kills = 0, deaths = 0, assists = 0, cs = 0, gold = 0, damage = 0, vision = 0, kills_of_team = 0;
  double minutes = 0;
  for (const PlayerGame& g : games) {
    const Participant& p = *g.player;
    wins += p.win ? 1 : 0;
    kills = saturating_add(kills, p.kills);
    deaths = saturating_add(deaths, p.deaths);
    assists = saturating_add(assists, p.assists);
    cs = saturating_add(cs, p.cs);
    gold = saturating_add(gold, p.gold);
    damage = saturating_add(damage, p.damage);
    vision = saturating_add(vision, p.vision);
    kills_of_team = saturating_add(kills_of_team, team_kills(*g.match, p));
    minutes += game_minutes(*g.match);
  }
  // The floors keep an empty set at zero values instead of dividing by zero; less than a minute of
  // play in total divides by 1.
  const double m = std::max(minutes, 1.0);
  const double n = static_cast<double>(std::max<std::size_t>(games.size(), 1));
  const double takedowns = static_cast<double>(saturating_add(kills, assists));

  Stats s;
  s.games = games.size();
  s.wins = wins;
  s.winRate = static_cast<double>(wins) / n;
  // Deaths of 0 or 1 divide by 1: 8 kills and 4 assists give 12 with 1 death, as with 0 deaths,
  // and 4 with 3 deaths.
  s.kda = takedowns / static_cast<double>(deaths >= 2 ? deaths : 1);
  s.dmgMin = static_cast<double>(damage) / m;
  s.visionMin = static_cast<double>(vision) / m;
  s.csMin = static_cast<double>(cs) / m;
  s.goldMin = static_cast<double>(gold) / m;
  // The share of the team's kills the player took part in; no team kills gives 0.
  s.kp = kills_of_team > 0 ? takedowns / static_cast<double>(kills_of_team) : 0.0;
  s.killsPerGame = static_cast<double>(kills) / n;
  return s;
}

namespace {

// Example: earlier 2.0 and recent 2.5 give 25.0. An earlier value smaller than 1e-9 in size gives
// null.
std::optional<double> change(double recent, double earlier) {
  if (std::fabs(earlier) < 1e-9) return std::nullopt;
  return (recent - earlier) / earlier * 100.0;
}

}  // namespace

Trend trend_between(const Stats& recent, const Stats& earlier) {
  Trend t;
  t.recentGames = recent.games;
  t.earlierGames = earlier.games;
  t.kda = change(recent.kda, earlier.kda);
  t.dmgMin = change(recent.dmgMin, earlier.dmgMin);
  t.visionMin = change(recent.visionMin, earlier.visionMin);
  t.csMin = change(recent.csMin, earlier.csMin);
  t.goldMin = change(recent.goldMin, earlier.goldMin);
  t.kp = change(recent.kp, earlier.kp);
  t.killsPerGame = change(recent.killsPerGame, earlier.killsPerGame);
  return t;
}

}  // namespace tarnwick
