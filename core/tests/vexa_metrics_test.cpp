/*
 * Checks the per-game metric rows and their helpers. metric_values turns one participant's
 * counters into metric_count per-minute, per-death or share figures, measured in a LaneGame
 * context whose player sets role-dependent rows. game_minutes and death_divisor keep the divisors
 * at least one. kill_participation and is_feeding judge a player against the team's kills, and
 * index_score places a value against a benchmark on a 0 to 100 scale. Each expectation is worked
 * by hand from builder games.
 */
#include "core/vexa/metrics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analytics_builders.hpp"

namespace tarnwick::vexa_metrics_test {

using namespace tarnwick::test;

TEST(VexaMetrics, EveryRowFromOneHandWorkedGame) {
  // Two-minute game; "me" with an ally who has 13 kills and 5000 damage, so
  // team kills are 16 and team damage 8000.
  MatchSummary m = game("EUW1_1", 0, {person("me", 100, "MIDDLE"), person("ally", 100, "TOP"), person("foe", 200, "MIDDLE")});
  m.duration = 120;
  Participant& p = me(m);
  p.kills = 3, p.deaths = 4, p.assists = 5, p.cs = 100, p.gold = 2000, p.damage = 3000, p.vision = 6;
  p.damageTaken = 8000, p.wardsPlaced = 4, p.wardsKilled = 2, p.controlWards = 1, p.earlyTakedowns = 2;
  p.firstBlood = true, p.soloKills = 1, p.timeDead = 30, p.objectiveTakedowns = 2, p.turretTakedowns = 1;
  p.damageObjectives = 1000, p.allyHealShield = 400;
  who(m, "ally").kills = 13, who(m, "ally").damage = 5000;

  // The context player, here "me" against "foe", decides the role-dependent rows.
  const MetricValues v = metric_values(LaneGame{&m, &p, &who(m, "foe")}, p);
  // Expected values follow row order; failure messages number rows from 1.
  const double expected[metric_count] = {
      1500,  // 3000 damage / 2 min
      4000,  // 8000 taken / 2
      4,     // (3 + 5) / 2
      0.5,   // 8 / 16 team kills
      50,    // 100 cs / 2
      1000,  // 2000 gold / 2
      3,     // 6 vision / 2
      2,     // 4 wards / 2
      1,     // 2 wards killed / 2
      0.5,   // 1 control ward / 2
      3,     // 2 early takedowns + first blood
      1,     // solo kills
      0.375, // 3000 / 8000 team damage
      2,     // 4 deaths / 2
      15,    // 30 s dead / 2
      2000,  // 8000 taken / 4 deaths
      0.5,   // kill participation again
      3,     // 1 turret + 2 objectives
      200,   // 400 heal and shield / 2
      2.75,  // (3 + 5 + 2 + 1) / 4 deaths
      1000,  // (1000 + 3000) / 4 deaths
  };
  for (std::size_t row = 0; row < metric_count; ++row) {
    ASSERT_TRUE(v[row].has_value()) << "row " << row + 1;
    EXPECT_DOUBLE_EQ(*v[row], expected[row]) << "row " << row + 1;
  }
}

TEST(VexaMetrics, CsRowFollowsTheContextPlayersPosition) {
  MatchSummary m = duel("EUW1_1", 0, "UTILITY");
  who(m, "opp").position = "MIDDLE";
  // Measured in the support's context, neither the support nor the opponent
  // has a cs value; in the opponent's own context the support has one.
  EXPECT_FALSE(metric_values(LaneGame{&m, &me(m), nullptr}, me(m))[4]);
  EXPECT_FALSE(metric_values(LaneGame{&m, &me(m), nullptr}, who(m, "opp"))[4]);
  EXPECT_TRUE(metric_values(LaneGame{&m, &who(m, "opp"), nullptr}, me(m))[4]);
  // The gold row, unlike cs, has a value for the support.
  EXPECT_TRUE(metric_values(LaneGame{&m, &me(m), nullptr}, me(m))[5]);
}

TEST(VexaMetrics, MinutesAndDeathDivisorGuards) {
  MatchSummary m = duel("EUW1_1", 0);
  struct Case { std::int64_t seconds; double minutes; };
  // Minutes are seconds / 60 but never below one, so 45 s, 0 and negative durations all give 1.
  for (const Case c : {Case{45, 1}, Case{0, 1}, Case{-300, 1}, Case{90, 1.5}, Case{1800, 30}}) {
    m.duration = c.seconds;
    EXPECT_DOUBLE_EQ(game_minutes(m), c.minutes) << c.seconds;
  }
  Participant p;
  // The death divisor is the death count, raised to 1 when there are no deaths.
  for (auto [deaths, divisor] : {std::pair{0, 1}, {1, 1}, {2, 2}, {9, 9}}) {
    p.deaths = deaths;
    EXPECT_EQ(death_divisor(p), divisor) << deaths;
  }
}

TEST(VexaMetrics, KillParticipationAndFeeding) {
  MatchSummary m = game("EUW1_1", 0, {person("me", 100, "MIDDLE"), person("ally", 100, "TOP"), person("foe", 200, "MIDDLE")});
  Participant& p = me(m);
  Participant& ally = who(m, "ally");
  struct Case { const char* what; std::int64_t kills, assists, deaths, ally_kills; double kp; bool feeding; };
  // Team kills are the player's plus the ally's, as in 1 + 9 = 10; the foe's do not count.
  const Case cases[] = {
      {"team without kills", 0, 0, 7, 0, 0.0, true},
      {"six deaths never feed", 0, 0, 6, 10, 0.0, false},
      {"7 deaths, kp 3/10", 1, 2, 7, 9, 0.3, true},
      {"7 deaths, kp 4/10 is enough", 1, 3, 7, 9, 0.4, false},
      {"2 deaths, kp 0", 0, 0, 2, 4, 0.0, false},
  };
  // Seven deaths feed at kp 0.3 but not at 0.4, and six deaths never feed, so feeding needs both
  // many deaths and low participation.
  for (const Case& c : cases) {
    p.kills = c.kills, p.assists = c.assists, p.deaths = c.deaths, ally.kills = c.ally_kills;
    EXPECT_DOUBLE_EQ(kill_participation(m, p), c.kp) << c.what;
    EXPECT_EQ(is_feeding(m, p), c.feeding) << c.what;
  }
  MatchSummary empty = game("EUW1_2", 0, {});
  p.deaths = 7;
  // With no participants the team has no kills, so kp is 0 and seven deaths count as feeding.
  EXPECT_TRUE(is_feeding(empty, p));
  EXPECT_DOUBLE_EQ(kill_participation(empty, p), 0.0);
}

TEST(VexaMetrics, IndexScore) {
  struct Case { double v, b; bool higher; double score; };
  const Case cases[] = {
      {5, 5, true, 50},  {10, 5, true, 75},  {0, 5, true, 0},   {0, 5, false, 100},
      {1, 2, true, 25},  {2, 1, false, 25},  {0, 0, true, 50},  {-4, 4, true, 0},
  };
  // Scores are 50 + 50 (v - b) / max(v, b), mirrored when lower is better and held within 0 to
  // 100, as the case (-4, 4) shows.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(index_score(c.v, c.b, c.higher), c.score) << c.v << " vs " << c.b;
  // Near zero the scale floor of 1e-9 keeps the division finite.
  EXPECT_DOUBLE_EQ(index_score(5e-10, 0, true), 75);
}

TEST(VexaMetrics, HugeCountersSaturateInsteadOfOverflowing) {
  MatchSummary m = game("EUW1_1", 0, {person("me", 100, "MIDDLE"), person("ally", 100, "TOP")});
  me(m).kills = std::numeric_limits<std::int64_t>::max();
  who(m, "ally").kills = std::numeric_limits<std::int64_t>::max();
  me(m).assists = 10;
  // Team kills stop at the int64 maximum instead of wrapping.
  EXPECT_EQ(team_kills(m, me(m)), std::numeric_limits<std::int64_t>::max());
  const MetricValues v = metric_values(LaneGame{&m, &me(m), nullptr}, me(m));
  // Every present metric stays finite with the saturated counters.
  for (const auto& value : v) ASSERT_TRUE(!value || std::isfinite(*value));
}

}  // namespace tarnwick::vexa_metrics_test
