/*
 * Checks build_performance_report and its parts, stats_over_games and group_cards, over match
 * summaries made with the shared test builders. Games of the player "me" are grouped into cards
 * per champion and position. Each card gets stats, an optional trend of newest against earlier
 * games, an optional benchmark looked up by champion, lane and tier, and a vexa value over lane
 * games. The tests pin the game-count thresholds, the card order, hand-worked figures and that
 * input order leaves the output unchanged.
 */
#include "core/report/performance_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "analytics_builders.hpp"
#include "core/json/describe.hpp"
#include "core/report/cards.hpp"
#include "core/report/stats.hpp"

namespace tarnwick::report_test {

using namespace tarnwick::test;

namespace {

// Only champion "1" has a name, so cards for other champions can find no benchmark.
StaticData static_data() {
  StaticData data;
  data.version = "14.1.1";
  data.champions["1"] = Named{"Ahri", "Ahri"};
  return data;
}

Report report_of(const std::vector<MatchSummary>& ms, const std::optional<std::string>& tier = std::nullopt,
                 const BenchMap& benchmarks = {}) {
  // Reports for puuid "me" with updatedAt 5 and no notes.
  return build_performance_report(ms, "me", benchmarks, tier, static_data(), 5, {});
}

// n lane games on one champion in one position, created from `first` on.
void add_games(std::vector<MatchSummary>& ms, int n, const char* position, std::int64_t champion, std::int64_t first) {
  // Ids join position, champion and creation time, so games from different calls stay distinct.
  // Creation times run from first to first + n - 1.
  for (int i = 0; i < n; ++i)
    ms.push_back(duel(std::string(position) + std::to_string(champion) + "_" + std::to_string(first + i), first + i,
                      position, champion));
}

}  // namespace

TEST(Report, EmptyMatchList) {
  // Even with no matches, the report carries updatedAt, the patch taken from the static data, and
  // the notes.
  const Report r = build_performance_report({}, "me", {}, std::nullopt, static_data(), 5, {"a note"});
  EXPECT_EQ(json::write_record(r),
            R"({"updatedAt":5,"tier":"","patch":"14.1.1","rankedGamesScanned":0,"cards":[],"notes":["a note"],"vexa":null,"vexaGames":0})");
}

TEST(Report, CardAndTrendThresholds) {
  struct Case { int games; bool card; std::uint64_t stats_games; bool trend; std::uint64_t earlier; };
  // A card needs 5 games and its stats use at most the 20 newest. A trend needs 15 games and
  // compares the 10 newest with up to 10 earlier ones, so 25 games still give 20 stats games and
  // 10 earlier games.
  const Case cases[] = {
      {4, false, 0, false, 0}, {5, true, 5, false, 0},   {14, true, 14, false, 0},
      {15, true, 15, true, 5}, {20, true, 20, true, 10}, {25, true, 20, true, 10},
  };
  for (const Case& c : cases) {
    std::vector<MatchSummary> ms;
    add_games(ms, c.games, "MIDDLE", 1, 100);
    // The remake and the game where "me" is renamed count toward rankedGamesScanned but are left
    // out of the card.
    ms.push_back(duel("REMAKE", 1, "MIDDLE", 1));
    ms.back().remake = true;
    ms.push_back(duel("OTHER", 2, "MIDDLE", 1));
    me(ms.back()).puuid = "someone";
    const Report r = report_of(ms);
    EXPECT_EQ(r.rankedGamesScanned, std::uint64_t(c.games) + 2) << c.games;
    ASSERT_EQ(r.cards.size(), c.card ? 1u : 0u) << c.games;
    if (!c.card) continue;
    EXPECT_EQ(r.cards[0].stats.games, c.stats_games) << c.games;
    ASSERT_EQ(r.cards[0].trend.has_value(), c.trend) << c.games;
    if (c.trend) {
      EXPECT_EQ(r.cards[0].trend->recentGames, 10u);
      EXPECT_EQ(r.cards[0].trend->earlierGames, c.earlier);
    }
  }
}

TEST(Report, CardsPerChampionAndPositionMostGamesThenNewest) {
  std::vector<MatchSummary> ms;
  add_games(ms, 8, "TOP", 1, 100);     // newest game at 107
  add_games(ms, 8, "MIDDLE", 1, 200);  // newest game at 207: listed before TOP
  add_games(ms, 9, "BOTTOM", 2, 0);    // most games: first
  const Report r = report_of(ms);
  std::vector<std::string> roles;
  for (const Card& c : r.cards) roles.push_back(c.role);
  // Cards are ordered by game count first, then by newest creation time.
  EXPECT_EQ(roles, (std::vector<std::string>{"BOTTOM", "MIDDLE", "TOP"}));
}

TEST(Report, TrendByHand) {
  // 10 newest games: the builder's figures (3/3/5, 15000 damage in 30 min).
  // 5 earlier ones: half the damage and no takedowns, so their kill
  // participation, KDA and kills per game are 0 and give no change.
  std::vector<MatchSummary> ms;
  add_games(ms, 15, "MIDDLE", 1, 0);
  for (int i = 0; i < 5; ++i) {
    // ms[0] to ms[4] have the oldest creation times, so they form the 5 earlier games.
    Participant& p = me(ms[i]);
    p.damage = 7500, p.kills = 0, p.assists = 0;
  }
  const Report r = report_of(ms);
  ASSERT_EQ(r.cards.size(), 1u);
  const Trend& t = *r.cards[0].trend;
  // The change is a percentage: (500 - 250) / 250 = 100.
  EXPECT_DOUBLE_EQ(*t.dmgMin, 100);  // 500 per minute against 250
  EXPECT_DOUBLE_EQ(*t.goldMin, 0);
  EXPECT_DOUBLE_EQ(*t.csMin, 0);
  EXPECT_DOUBLE_EQ(*t.visionMin, 0);
  EXPECT_FALSE(t.kp);
  EXPECT_FALSE(t.kda);
  EXPECT_FALSE(t.killsPerGame);
}

TEST(Report, StatsOverGamesByHand) {
  // Game 1: 30 s (one minute), 2/d/4, cs 10, gold 500, damage 1000, vision
  // 2, won, team kills 2 + 12. Game 2: 90 s (1.5 minutes), 1/d/1, cs 20, gold
  // 1000, damage 2000, vision 4, team kills 1 + 12. M = 2.5, takedowns 8.
  struct Case { std::int64_t deaths1, deaths2; double kda; };
  // KDA is the 8 takedowns over total deaths, with zero deaths counted as one: 8/1, 8/1, 8/2 and
  // 8/4.
  for (const Case c : {Case{0, 0, 8}, Case{0, 1, 8}, Case{1, 1, 4}, Case{2, 2, 2}}) {
    MatchSummary g1 = five_v_five("EUW1_1", 1), g2 = five_v_five("EUW1_2", 2);
    g1.duration = 30, g2.duration = 90;
    Participant& a = me(g1);
    a.kills = 2, a.deaths = c.deaths1, a.assists = 4, a.cs = 10, a.gold = 500, a.damage = 1000, a.vision = 2, a.win = true;
    Participant& b = me(g2);
    b.kills = 1, b.deaths = c.deaths2, b.assists = 1, b.cs = 20, b.gold = 1000, b.damage = 2000, b.vision = 4;
    const PlayerGame games[] = {{&g1, &a}, {&g2, &b}};
    const Stats s = stats_over_games(games);
    EXPECT_EQ(s.games, 2u);
    EXPECT_EQ(s.wins, 1u);
    EXPECT_DOUBLE_EQ(s.winRate, 0.5);
    EXPECT_DOUBLE_EQ(s.kda, c.kda) << c.deaths1 + c.deaths2 << " deaths";
    // Per-minute figures divide sums by the total 2.5 minutes: damage 3000 / 2.5 = 1200, vision 6
    // / 2.5 = 2.4, cs 30 / 2.5 = 12 and gold 1500 / 2.5 = 600.
    EXPECT_DOUBLE_EQ(s.dmgMin, 1200);
    EXPECT_DOUBLE_EQ(s.visionMin, 2.4);
    EXPECT_DOUBLE_EQ(s.csMin, 12);
    EXPECT_DOUBLE_EQ(s.goldMin, 600);
    // Kill participation is takedowns over the summed team kills: 8 / (14 + 13) = 8/27. Kills per
    // game is 3 / 2.
    EXPECT_DOUBLE_EQ(s.kp, 8.0 / 27);
    EXPECT_DOUBLE_EQ(s.killsPerGame, 1.5);
  }
  // With no games every figure is zero, so nothing is divided by zero.
  EXPECT_EQ(json::write_record(stats_over_games({})),
            R"({"games":0,"wins":0,"winRate":0.0,"kda":0.0,"dmgMin":0.0,"visionMin":0.0,"csMin":0.0,"goldMin":0.0,"kp":0.0,"killsPerGame":0.0})");
}

TEST(Report, CardIndexOnItsTwentyNewestLaneGames) {
  struct Case { int lane_games; std::uint64_t vexa_games; bool vexa; };
  // A card's vexa needs 10 lane games and uses at most the 20 newest. vexaGames reports how many
  // games were used.
  for (const Case c : {Case{9, 9, false}, Case{10, 10, true}, Case{31, 20, true}}) {
    std::vector<MatchSummary> ms;
    add_games(ms, c.lane_games, "MIDDLE", 1, 0);
    add_games(ms, 5, "TOP", 1, 1000);  // another card: never mixed in
    const Report r = report_of(ms);
    const auto mid = std::find_if(r.cards.begin(), r.cards.end(), [](const Card& card) { return card.role == "MIDDLE"; });
    ASSERT_NE(mid, r.cards.end());
    EXPECT_EQ(mid->vexaGames, c.vexa_games) << c.lane_games;
    ASSERT_EQ(mid->vexa.has_value(), c.vexa) << c.lane_games;
    if (mid->vexa) {
      EXPECT_EQ(mid->vexa->games, c.vexa_games);
    }
  }

  // A card in no lane (empty position) has no lane games at all.
  std::vector<MatchSummary> ms;
  add_games(ms, 12, "", 1, 0);
  const Report r = report_of(ms);
  ASSERT_EQ(r.cards.size(), 1u);
  EXPECT_EQ(r.cards[0].vexaGames, 0u);
  EXPECT_FALSE(r.cards[0].vexa);
}

TEST(Report, OverallIndexNeedsFifteenLaneGames) {
  for (const int lane_games : {14, 15}) {
    std::vector<MatchSummary> ms;
    add_games(ms, lane_games, "MIDDLE", 1, 0);
    // The overall vexa needs 15 lane games and uses exactly 15.
    ms.push_back(five_v_five("CROWD", 500, "MIDDLE", 1));
    who(ms.back(), "e-TOP").position = "MIDDLE";  // two enemies in the lane: not a lane game
    const Report r = report_of(ms);
    EXPECT_EQ(r.vexaGames, std::uint64_t(lane_games));
    ASSERT_EQ(r.vexa.has_value(), lane_games >= 15);
    if (r.vexa) {
      EXPECT_EQ(r.vexa->games, 15u);
      // The result carries either a tilt value or a note about it.
      EXPECT_TRUE(r.vexa->tilt || r.vexa->tiltNote);
    }
  }
}

TEST(Report, BenchmarksByChampionLaneAndTier) {
  std::vector<MatchSummary> ms;
  add_games(ms, 9, "MIDDLE", 1, 0);  // Ahri|mid|gold: found
  add_games(ms, 8, "TOP", 1, 100);   // Ahri|top|gold: stored as null
  add_games(ms, 7, "", 1, 200);      // no lane
  add_games(ms, 6, "MID", 1, 300);   // not a position
  add_games(ms, 5, "MIDDLE", 2, 400);  // champion unknown to the static data
  const Bench ahri{"gold", 0.52, 2.8, 1234};
  // Keys take the form name|lane|tier, where position MIDDLE gives lane "mid". A stored null means
  // no benchmark.
  const BenchMap benchmarks = {{"Ahri|mid|gold", ahri}, {"Ahri|top|gold", std::nullopt}, {"Ahri|mid|silver", Bench{}}};

  // Only the MIDDLE Ahri card finds a benchmark. The TOP entry is null, the empty and "MID"
  // positions give no lane, and champion 2 has no name.
  const Report with_tier = report_of(ms, "gold", benchmarks);
  EXPECT_EQ(with_tier.tier, "gold");
  ASSERT_EQ(with_tier.cards.size(), 5u);
  EXPECT_EQ(with_tier.cards[0].role, "MIDDLE");
  EXPECT_EQ(with_tier.cards[0].bench, ahri);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_FALSE(with_tier.cards[i].bench) << with_tier.cards[i].role;

  // Without a tier, no card gets a benchmark and the tier is written as empty.
  const Report without = report_of(ms, std::nullopt, benchmarks);
  EXPECT_EQ(without.tier, "");
  for (const Card& c : without.cards) EXPECT_FALSE(c.bench);
}

TEST(Report, InputOrderDoesNotMatter) {
  std::vector<MatchSummary> ms;
  add_games(ms, 18, "MIDDLE", 1, 0);
  // The equal creation times across the two cards make the test also cover ordering ties.
  add_games(ms, 16, "TOP", 2, 0);  // same creation times as the MIDDLE games
  for (std::size_t i = 0; i < ms.size(); i += 3) me(ms[i]).soloKills = 2;
  for (std::size_t i = 0; i < ms.size(); i += 2) me(ms[i]).win = true;
  const std::string forward = json::write_record(report_of(ms));
  std::reverse(ms.begin(), ms.end());
  EXPECT_EQ(json::write_record(report_of(ms)), forward);
  // One card is formed for each champion and position pair.
  EXPECT_EQ(group_cards(ms, "me").size(), 2u);
}

}  // namespace tarnwick::report_test
