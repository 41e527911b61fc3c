/*
 * Tests how games are picked and summarised for a player comparison. select_ranked_games keeps one
 * record per id from the solo and flex queues where the player appears and no remake happened,
 * oldest first. compare_rows makes one row per selected game. compare_players builds a CompareSide
 * from only the newest 100 of them, with role and champion filters, pooled stats, and an index
 * once enough lane games are present.
 */
#include "core/vexa/compare.hpp"

#include <gtest/gtest.h>

#include "analytics_builders.hpp"
#include "core/json/describe.hpp"
#include "core/vexa/metrics.hpp"

namespace tarnwick::vexa_compare_test {

using namespace tarnwick::test;

namespace {

// Reduces the chosen games to ids so the whole selection, order included, compares as one vector.
std::vector<std::string> ids_of(const std::vector<const MatchSummary*>& games) {
  std::vector<std::string> out;
  for (const auto* m : games) out.push_back(m->id);
  return out;
}

}  // namespace

TEST(CompareRanked, SelectsSoloAndFlexOncePerIdOldestFirst) {
  std::vector<MatchSummary> ms;
  ms.push_back(duel("B", 100, "MIDDLE", 1, 420));
  ms.push_back(duel("A", 100, "MIDDLE", 1, 440));  // same time: ordered by id
  ms.push_back(duel("C", 50));
  ms.push_back(duel("B", 999));  // a second record of B: the first one counts
  ms.push_back(duel("R", 60));
  ms.back().remake = true;
  ms.push_back(duel("ARAM", 70, "MIDDLE", 1, 450));
  ms.push_back(duel("ARENA", 70, "MIDDLE", 1, 1700));
  ms.push_back(duel("NOBODY", 70));
  me(ms.back()).puuid = "x";
  ms.push_back(duel("F", 300));
  ms.back().full = false;  // not tested here

  // Expected C, A, B, F: oldest first, with A before B at the shared time 100. The remake, the
  // queue 450 and 1700 games, the game without "me" and the later B record drop out, but F stays
  // although it is not full.
  EXPECT_EQ(ids_of(select_ranked_games(ms, "me")), (std::vector<std::string>{"C", "A", "B", "F"}));
  const auto rows = compare_rows(ms, "me");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2].id, "B");
  EXPECT_EQ(rows[2].created, 100);
  // B keeps the first record's time 100 and, being a full lane game, an index.
  EXPECT_TRUE(rows[2].vexa);
  EXPECT_FALSE(rows[3].vexa);  // not full
}

TEST(CompareSideTest, OnlyTheNewestHundredCount) {
  std::vector<MatchSummary> ms;
  // Times are 1000 + i, so games 0 to 29 on champion 2 are the oldest and fall outside the newest
  // 100.
  for (int i = 0; i < 130; ++i) ms.push_back(duel("EUW1_" + std::to_string(i), 1000 + i, "MIDDLE", i < 30 ? 2 : 1));
  const CompareSide side = compare_players(ms, "me", "", 0);
  EXPECT_EQ(side.games, 100u);
  EXPECT_EQ(side.vexaGames, 100u);
  ASSERT_TRUE(side.vexa);
  EXPECT_EQ(side.vexa->games, 100u);
  ASSERT_EQ(side.champions.size(), 1u);  // the 30 oldest games on champion 2 fell out
  EXPECT_EQ(side.champions[0].key, 1);
  // Rows are not capped: all 130 selected games get one.
  EXPECT_EQ(compare_rows(ms, "me").size(), 130u);
}

TEST(CompareSideTest, RolesAndChampionsCounts) {
  std::vector<MatchSummary> ms;
  int t = 0;
  const auto add = [&](int n, const char* position, std::int64_t champion) {
    for (int i = 0; i < n; ++i) ms.push_back(duel("EUW1_" + std::to_string(t), t, position, champion)), ++t;
  };
  add(2, "JUNGLE", 4);
  add(3, "MIDDLE", 1);
  add(2, "MIDDLE", 2);
  add(2, "BOTTOM", 3);
  add(1, "", 5);

  const CompareSide all = compare_players(ms, "me", "", 0);
  std::vector<std::pair<std::string, std::uint64_t>> roles;
  for (const auto& r : all.roles) roles.emplace_back(r.key, r.games);
  // Roles sort by game count, then by key (BOTTOM before JUNGLE); the empty-position game joins no
  // role but still counts among the 10 games.
  EXPECT_EQ(roles, (std::vector<std::pair<std::string, std::uint64_t>>{{"MIDDLE", 5}, {"BOTTOM", 2}, {"JUNGLE", 2}}));
  std::vector<std::pair<std::int64_t, std::uint64_t>> champions;
  for (const auto& c : all.champions) champions.emplace_back(c.key, c.games);
  EXPECT_EQ(champions, (std::vector<std::pair<std::int64_t, std::uint64_t>>{{1, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 1}}));
  EXPECT_EQ(all.games, 10u);

  const CompareSide mid = compare_players(ms, "me", "MIDDLE", 0);
  EXPECT_EQ(mid.games, 5u);
  ASSERT_EQ(mid.champions.size(), 2u);  // champions 3 to 5 were played in other roles
  EXPECT_EQ(mid.roles.size(), 3u);      // roles ignore the filters
  // MIDDLE with champion 2 leaves only the two games of the third call.
  EXPECT_EQ(compare_players(ms, "me", "MIDDLE", 2).games, 2u);
}

TEST(CompareSideTest, NeedFifteenLaneGamesOrTenOnAChampion) {
  std::vector<MatchSummary> ms;
  for (int i = 0; i < 14; ++i) ms.push_back(duel("M" + std::to_string(i), i, "MIDDLE", i < 12 ? 1 : 2));
  for (int i = 0; i < 5; ++i) ms.push_back(duel("T" + std::to_string(i), 100 + i, "TOP", 1));
  ms.push_back(duel("CROWD", 200, "MIDDLE", 1));  // selected, but no single lane opponent
  ms.back().participants.push_back(person("opp2", 200, "MIDDLE"));

  struct Case { const char* role; std::int64_t champion; std::uint64_t games, vexa_games, need; bool vexa; };
  // MIDDLE has 15 games with CROWD but only 14 with a lane opponent, short of 15. A champion
  // filter lowers the need to 10, which 12 meet. All roles give 19 of 20, and TOP on champion 1
  // has only 5.
  const Case cases[] = {
      {"MIDDLE", 0, 15, 14, 15, false},
      {"MIDDLE", 1, 13, 12, 10, true},
      {"", 0, 20, 19, 15, true},
      {"TOP", 1, 5, 5, 10, false},
  };
  for (const Case& c : cases) {
    const CompareSide side = compare_players(ms, "me", c.role, c.champion);
    EXPECT_EQ(side.games, c.games) << c.role << c.champion;
    EXPECT_EQ(side.vexaGames, c.vexa_games) << c.role << c.champion;
    EXPECT_EQ(side.need, c.need) << c.role << c.champion;
    // In these cases the index appears once vexaGames reaches need, and it counts just those
    // games.
    EXPECT_EQ(side.vexa.has_value(), c.vexa) << c.role << c.champion;
    if (side.vexa) {
      EXPECT_EQ(side.vexa->games, c.vexa_games);
    }
  }
}

TEST(CompareSideTest, StatsByHand) {
  // Game 1: 45 s (one minute), 1/2/1, cs 10, vision 3, damage 300, won; team
  // kills 1 + 4 allies * 3 = 13. Game 2: 30 min, the builder's 3/3/5, cs 150,
  // vision 20, damage 15000, lost; team kills 15. Minutes 31.
  MatchSummary g1 = five_v_five("EUW1_1", 1);
  g1.duration = 45;
  Participant& p = me(g1);
  p.kills = 1, p.deaths = 2, p.assists = 1, p.cs = 10, p.vision = 3, p.damage = 300, p.win = true;
  const std::vector<MatchSummary> ms = {g1, five_v_five("EUW1_2", 2)};
  const CompareSide side = compare_players(ms, "me", "", 0);
  ASSERT_TRUE(side.stats);
  const CompareStats& s = *side.stats;
  EXPECT_EQ(s.games, 2u);
  EXPECT_EQ(s.wins, 1u);
  EXPECT_DOUBLE_EQ(s.winRate, 0.5);
  // Per-minute stats are totals over total minutes, with the 45 s game counted as one: (10 + 150)
  // / 31.
  EXPECT_DOUBLE_EQ(s.csMin, 160.0 / 31);
  EXPECT_DOUBLE_EQ(s.visionMin, 23.0 / 31);
  EXPECT_DOUBLE_EQ(s.dmgMin, 15300.0 / 31);
  EXPECT_DOUBLE_EQ(s.deaths, 2.5);  // an average, unlike a row's count
  // Kill participation also pools the games: takedowns (1 + 1) + (3 + 5) = 10 over team kills 13 +
  // 15 = 28.
  EXPECT_DOUBLE_EQ(s.kp, 10.0 / 28);

  const auto rows = compare_rows(ms, "me");
  EXPECT_EQ(rows[0].deaths, 2);
  EXPECT_DOUBLE_EQ(rows[0].csMin, 10);  // 45 s count as one minute
  EXPECT_DOUBLE_EQ(rows[0].dmgMin, 300);
  // A row's participation is that game's own: 2 takedowns over 13 team kills.
  EXPECT_DOUBLE_EQ(rows[0].kp, 2.0 / 13);
  EXPECT_EQ(rows[0].role, "MIDDLE");
  EXPECT_EQ(rows[0].patch, "14.1");
}

TEST(CompareSideTest, PlayerWithoutRankedGames) {
  const std::vector<MatchSummary> ms = {duel("ARAM", 1, "MIDDLE", 1, 450)};
  // With no selected game, the side writes zero counts, a null index and null stats, empty lists,
  // and a need of 15.
  EXPECT_EQ(json::write_record(compare_players(ms, "me", "", 0)),
            R"({"games":0,"vexaGames":0,"need":15,"vexa":null,"stats":null,"roles":[],"champions":[]})");
  EXPECT_EQ(compare_players(ms, "me", "", 7).need, 10u);
  EXPECT_TRUE(compare_rows(ms, "me").empty());
}

TEST(ProgressRowTest, IndexOnlyForFullLaneGames) {
  MatchSummary lane = five_v_five("EUW1_1", 1);
  me(lane).soloKills = 2;
  MatchSummary partial = lane;
  partial.full = false;
  MatchSummary crowd = lane;
  who(crowd, "e-TOP").position = "MIDDLE";
  MatchSummary aram = five_v_five("EUW1_2", 1, "MIDDLE", 1, 450);

  const ProgressRow row = progress_row(lane, me(lane));
  ASSERT_TRUE(row.vexa);
  ASSERT_EQ(row.vexa->areas.size(), 8u);
  EXPECT_EQ(row.vexa->areas[area::aggression], 67);  // 2 solo kills against none: (50 + 100 + 50) / 3
  // Seven areas at 50 and aggression 67 give (350 + 67) / 8 = 52.125, rounded to 52.
  EXPECT_EQ(row.vexa->overall, 52);
  // There is no index for a partial record, for a lane two enemies claim, or for the queue 450
  // game.
  EXPECT_FALSE(progress_row(partial, me(partial)).vexa);
  EXPECT_FALSE(progress_row(crowd, me(crowd)).vexa);
  EXPECT_FALSE(progress_row(aram, me(aram)).vexa);
  EXPECT_EQ(json::write_record(row).substr(0, 40), R"({"id":"EUW1_1","created":1,"patch":"14.1)");
}

}  // namespace tarnwick::vexa_compare_test
