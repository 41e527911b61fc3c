/*
 * Exercises per-game index scoring. score_game_vexa either returns a note saying why a game goes
 * unscored, or scores the player against a single lane opponent or the enemy team. It also adds a
 * self index built from the player's other valid games on the same champion, role or overall. The
 * lower steps are tested directly with hand-worked numbers: metric_values, the benchmark means
 * from mean_over_opponents and mean_over_baseline, score_vexa_areas turning a benchmark into area
 * means, and vexa_from_areas rounding them into a Vexa. Builder games start with equal figures, so
 * each expected score is driven by the few counters a test changes.
 */
#include "core/vexa/game_score.hpp"

#include <gtest/gtest.h>

#include "analytics_builders.hpp"
#include "core/json/describe.hpp"

namespace tarnwick::vexa_game_test {

using namespace tarnwick::test;

namespace {

// at() makes an out-of-range area index throw rather than read past the list.
double area_score(const Vexa& v, std::size_t a) { return v.areas.at(a).score; }

// Scores for "me" with no other games unless some are given, so by default no self baseline can
// form.
GameVexa score(const MatchSummary& m, std::span<const MatchSummary> others = {}) {
  return score_game_vexa(m, "me", others);
}

}  // namespace

TEST(VexaGame, UnscoredGamesSayWhyInCheckOrder) {
  MatchSummary absent = duel("EUW1_1", 0);
  absent.participants.erase(absent.participants.begin());
  absent.remake = true;  // the player check runs first
  MatchSummary remake = duel("EUW1_2", 0);
  remake.remake = true;
  remake.queueId = 1700;
  const MatchSummary arena = duel("EUW1_3", 0, "", 1, 1700);
  // Only an ally joins "me" here, so there is no enemy to compare with.
  const MatchSummary alone = game("EUW1_4", 0, {person("me", 100, "MIDDLE"), person("ally", 100, "TOP")});

  struct Case { const MatchSummary* m; const char* note; };
  for (const Case c : {Case{&absent, "This player isn't in this game."}, Case{&remake, "Remake: no VEXA."},
                       Case{&arena, "Arena has no lanes or 5v5 teams: no VEXA."},
                       Case{&alone, "No opponents found in this game."}}) {
    // The game is its own only history, which the self baseline skips, so every self member stays
    // empty.
    const GameVexa gv = score(*c.m, std::span(c.m, 1));
    EXPECT_EQ(gv.note, c.note);
    // An unscored game still writes every member, using null, empty string or zero.
    EXPECT_EQ(json::write_record(gv), std::string(R"({"vexa":null,"note":")") + c.note +
                                          R"(","versus":"","opponentChampion":null,"selfVexa":null,"selfBaseline":"","selfGames":0})");
  }
}

TEST(VexaGame, LaneOrTeamComparisonByQueueAndPosition) {
  struct Case { const char* what; std::int64_t queue; const char* my_position; const char* top_enemy_position;
                const char* mid_enemy_position; const char* versus; };
  const Case cases[] = {
      {"solo queue, one lane opponent", 420, "MIDDLE", "TOP", "MIDDLE", "lane"},
      {"flex, one lane opponent", 440, "MIDDLE", "TOP", "MIDDLE", "lane"},
      {"normal draft keeps lanes", 400, "MIDDLE", "TOP", "MIDDLE", "lane"},
      {"ARAM is always team", 450, "MIDDLE", "TOP", "MIDDLE", "team"},
      {"queue 720 is always team", 720, "MIDDLE", "TOP", "MIDDLE", "team"},
      {"queue 2400 is always team", 2400, "MIDDLE", "TOP", "MIDDLE", "team"},
      {"empty position", 420, "", "TOP", "", "team"},
      {"two enemies claim the lane", 420, "MIDDLE", "MIDDLE", "MIDDLE", "team"},
      {"nobody in the lane", 420, "MIDDLE", "TOP", "", "team"},
  };
  for (const Case& c : cases) {
    // Only the queue and the three positions change between cases.
    MatchSummary m = five_v_five("EUW1_1", 0, "MIDDLE", 1, c.queue);
    me(m).position = c.my_position;
    who(m, "e-TOP").position = c.top_enemy_position;
    who(m, "e-MIDDLE").position = c.mid_enemy_position;
    // The top enemy's 5 solo kills make the enemy mean 1 (= mine); the lane
    // opponent has none, so only the lane comparison lifts aggression.
    who(m, "e-TOP").soloKills = 5;
    me(m).soloKills = 1;
    const GameVexa gv = score(m);
    ASSERT_TRUE(gv.vexa) << c.what;
    EXPECT_EQ(gv.versus, c.versus) << c.what;
    if (std::string_view(c.versus) == "lane") {
      // The reported champion is that of the one enemy in MIDDLE.
      EXPECT_EQ(gv.opponentChampion, 502) << c.what;
      EXPECT_EQ(area_score(*gv.vexa, area::aggression), 67) << c.what;  // (50 + 100 + 50) / 3
    } else {
      EXPECT_FALSE(gv.opponentChampion) << c.what;
      // Against the team, the enemy mean of 5 solo kills over five players is 1, equal to mine, so
      // aggression stays 50.
      EXPECT_EQ(area_score(*gv.vexa, area::aggression), 50) << c.what;
    }
    EXPECT_EQ(gv.vexa->games, 1u);
    // A single game gives neither a tilt nor a tilt note.
    EXPECT_FALSE(gv.vexa->tilt);
    EXPECT_FALSE(gv.vexa->tiltNote);
  }
}

TEST(VexaGame, OneCounterApartScoresByHand) {
  // A 1v1 lane with equal figures but solo kills: every row scores 50 except
  // row 12. index_score(v, b) = 50 + 50 (v - b) / max(v, b):
  //   2 vs 0 -> 100, aggression (50 + 100 + 50) / 3 = 66.67 -> 67, overall (7 * 50 + 67) / 8 = 52.125 -> 52
  //   4 vs 1 -> 87.5, aggression 62.5 -> 63 (half away from zero), overall 413 / 8 = 51.625 -> 52
  //   1 vs 4 -> 12.5, aggression 37.5 -> 38, overall 388 / 8 = 48.5 -> 49
  //   3 vs 3 -> 50 everywhere, overall 50
  struct Case { std::int64_t mine, theirs; double aggression, overall; };
  for (const Case c : {Case{2, 0, 67, 52}, Case{4, 1, 63, 52}, Case{1, 4, 38, 49}, Case{3, 3, 50, 50}}) {
    MatchSummary m = duel("EUW1_1", 0);
    me(m).soloKills = c.mine;
    who(m, "opp").soloKills = c.theirs;
    const GameVexa gv = score(m);
    ASSERT_TRUE(gv.vexa);
    // Only the aggression area should move; every other area stays at 50.
    for (std::size_t a = 0; a < area_count; ++a)
      EXPECT_EQ(area_score(*gv.vexa, a), a == area::aggression ? c.aggression : 50) << c.mine << " area " << a;
    EXPECT_EQ(gv.vexa->overall, c.overall) << c.mine;
  }
}

TEST(VexaGame, SupportFarmingIsGoldAlone) {
  // Double the gold: 75 on row 6. Without cs the support would score 0 on
  // row 5; it has no value there, so farming is 75, not 37.5.
  MatchSummary m = duel("EUW1_1", 0, "UTILITY");
  me(m).gold = 18000;
  me(m).cs = 0;
  const GameVexa gv = score(m);
  ASSERT_TRUE(gv.vexa);
  // Farming averages only the rows that have a value, so the missing cs row does not pull 75 down.
  EXPECT_EQ(area_score(*gv.vexa, area::farming), 75);
}

TEST(VexaGame, FeedingScoreInComposure) {
  // The benchmark equals the player's own values, so rows 20 and 21 give 50
  // and composure = (50 + 50 + feeding score) / 3.
  struct Case { bool feeding; double rate; double composure; };
  const Case cases[] = {
      {false, 0.0, 50.0},             // nobody compared feeds: 50
      {false, 0.02, 170.0 / 3},       // 50 + 50 * 0.02 / 0.05 = 70
      {false, 0.5, 200.0 / 3},        // 5 % or more feed: 100
      {true, 0.5, 125.0 / 3},         // feeding: 50 * rate = 25
      {true, 0.0, 100.0 / 3},         // feeding alone: 0
  };
  for (const Case& c : cases) {
    MatchSummary m = duel("EUW1_1", 0);
    if (c.feeding) me(m).deaths = 8, me(m).kills = 0, me(m).assists = 0;
    // The context is the game, the player and the lane opponent.
    const LaneGame context{&m, &me(m), &who(m, "opp")};
    const Participant* self[] = {&me(m)};
    // Comparing against the player alone makes the benchmark equal the player's own values; the
    // last argument is the feeding rate among those compared.
    const AreaMeans means = score_vexa_areas(context, mean_over_opponents(m, me(m), self), c.rate);
    ASSERT_TRUE(means[area::composure]);
    EXPECT_DOUBLE_EQ(*means[area::composure], c.composure) << c.feeding << " " << c.rate;
  }
}

TEST(VexaGame, ConsistencyIsTheWeakestHeadlineAndNeedsABenchmark) {
  MatchSummary m = duel("EUW1_1", 0);
  const LaneGame context{&m, &me(m), &who(m, "opp")};
  // The benchmark holds the player's own values. Doubling row 0 gives index_score(v, 2v) = 50 + 50
  // (v - 2v) / 2v = 25.
  Benchmark bench = metric_values(context, me(m));
  *bench[0] *= 2;  // damage per minute at half the benchmark: 25
  AreaMeans means = score_vexa_areas(context, bench, 0);
  EXPECT_DOUBLE_EQ(*means[area::consistency], 25);

  // An empty benchmark leaves consistency and fighting without a mean.
  means = score_vexa_areas(context, Benchmark{}, 0);
  EXPECT_FALSE(means[area::consistency]);
  EXPECT_FALSE(means[area::fighting]);
  EXPECT_DOUBLE_EQ(*means[area::composure], 50);  // the feeding score alone
  // vexa_from_areas scores each missing area as 50 and fills each area's key and name.
  const Vexa v = vexa_from_areas(means, 1);
  for (const Area& a : v.areas) EXPECT_EQ(a.score, 50) << a.key;
  EXPECT_EQ(v.areas[area::consistency].key, "consistency");
  EXPECT_EQ(v.areas[area::consistency].name, "Consistency");
}

TEST(VexaGame, BaselineMeansUseEachGamesOwnMinutesAndPosition) {
  MatchSummary a = duel("EUW1_1", 0);  // 30 minutes: 500 damage and 5 cs per minute
  MatchSummary b = duel("EUW1_2", 0, "UTILITY");
  b.duration = 600;  // 10 minutes: 1500 damage per minute, no cs row as support
  // Each game's player is also its own opponent, so the benchmark is the mean of the players' own
  // rates.
  const LaneGame games[] = {{&a, &me(a), &me(a)}, {&b, &me(b), &me(b)}};
  const Benchmark bench = mean_over_baseline(games);
  // Damage is (500 + 1500) / 2 = 1000 per minute. Cs is 5 because the support game adds no cs
  // value rather than a zero.
  EXPECT_DOUBLE_EQ(*bench[0], 1000);
  EXPECT_DOUBLE_EQ(*bench[4], 5);
}

TEST(VexaGame, SelfBaselineChoice) {
  const auto other = [](std::string id, std::int64_t champion, std::string position) {
    return duel(std::move(id), 0, std::move(position), champion);
  };
  struct Case { const char* what; std::vector<MatchSummary> others; const char* baseline; std::uint64_t games; };
  std::vector<Case> cases;
  // Three games on the champion pick the champion baseline whatever their role.
  cases.push_back({"three on the champion", {other("A", 1, "MIDDLE"), other("B", 1, "TOP"), other("C", 1, "TOP")}, "champion", 3});
  // Two on the champion fall short, so the three MIDDLE games make a role baseline.
  cases.push_back({"two on the champion, three in the role",
                   {other("A", 1, "MIDDLE"), other("B", 1, "MIDDLE"), other("C", 2, "MIDDLE")}, "role", 3});
  cases.push_back({"only overall", {other("A", 1, "TOP"), other("B", 2, "JUNGLE"), other("C", 3, "TOP")}, "overall", 3});
  // Two games are below every threshold of three, so no self index is made.
  cases.push_back({"two games are too few", {other("A", 1, "MIDDLE"), other("B", 1, "MIDDLE")}, "", 0});
  {
    // These records are skipped: the game's own id, a remake, a partial record, queue 1700 and a
    // game without "me". Only A and B count, which is too few.
    Case c{"ignored records", {}, "", 0};
    c.others.push_back(other("EUW1_G", 1, "MIDDLE"));  // the game itself
    c.others.push_back(other("R", 1, "MIDDLE"));
    c.others.back().remake = true;
    c.others.push_back(other("F", 1, "MIDDLE"));
    c.others.back().full = false;
    c.others.push_back(other("X", 1, "MIDDLE"));
    c.others.back().queueId = 1700;
    c.others.push_back(other("N", 1, "MIDDLE"));
    c.others.back().participants.erase(c.others.back().participants.begin());
    c.others.push_back(other("A", 1, "MIDDLE"));
    c.others.push_back(other("B", 1, "MIDDLE"));
    cases.push_back(c);
    c.what = "ignored records and three valid";
    c.others.push_back(other("C", 1, "MIDDLE"));
    c.baseline = "champion";
    c.games = 3;
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    // The scored game is champion 1 in MIDDLE with id EUW1_G, the same id as the first skipped
    // record.
    const MatchSummary m = duel("EUW1_G", 0, "MIDDLE", 1);
    const GameVexa gv = score(m, c.others);
    EXPECT_EQ(gv.selfBaseline, c.baseline) << c.what;
    EXPECT_EQ(gv.selfGames, c.games) << c.what;
    // A self index exists only when a baseline was chosen.
    ASSERT_EQ(gv.selfVexa.has_value(), c.games > 0) << c.what;
    if (gv.selfVexa) {
      EXPECT_EQ(gv.selfVexa->games, c.games) << c.what;
      EXPECT_EQ(gv.selfVexa->overall, 50) << c.what;  // same figures as the baseline games
    }
  }

  // An empty position has no role baseline: two on the champion fall to overall.
  MatchSummary m = duel("EUW1_G", 0, "", 1);
  const std::vector<MatchSummary> others = {other("A", 1, ""), other("B", 1, ""), other("C", 2, "")};
  EXPECT_EQ(score(m, others).selfBaseline, "overall");
}

}  // namespace tarnwick::vexa_game_test
