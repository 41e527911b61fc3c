// Players met in the cached matches of one platform, through the command.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "app/app_state.hpp"
#include "fs/files.hpp"
#include "matches/match_files.hpp"
#include "matches/seen_players.hpp"
#include "support/test_app.hpp"

namespace tarnwick::seen_players_test {
namespace {

Participant player(const std::string& puuid, const std::string& riot_id, std::int64_t champion) {
  Participant p;
  p.puuid = puuid;
  p.riotId = riot_id;
  p.championId = champion;
  return p;
}

MatchSummary game(const std::string& id, std::int64_t created, std::vector<Participant> participants) {
  MatchSummary m;
  m.id = id;
  m.created = created;
  m.participants = std::move(participants);
  return m;
}

// Only games whose id before the first "_" matches euw1, ignoring case, are counted. An id without
// "_" is compared whole, so EUW1X_6 and NA1_5 are left out. A riot id is split at its first "#"
// and needs both parts non-empty. So c, whose records all fail that, never appears, nor does the
// empty puuid. Player a has three games and takes New from the game at 300.
TEST(SeenPlayers, CountsPlayersOfThePlatformWithTheirNewestName) {
  SeenPlayersCollector euw("euw1");
  const MatchSummary games[] = {
      game("EUW1_1", 100, {player("a", "Old#EUW", 1), player("b", "Bee#1", 2), player("", "Nobody#X", 3)}),
      game("EUW1_3", 300, {player("a", "New#EUW", 7), player("c", "#EUW", 3), player("c", "Cee#", 3),
                           player("c", "Cee", 3), player("c", "", 3)}),
      game("EUW1_2", 200, {player("a", "Mid#EUW", 5), player("d", "Dee#1", 4)}),
      game("euw1_4", 300, {player("b", "Bee#2", 9), player("e", "Eve#a#b", 6)}),
      game("NA1_5", 900, {player("a", "Other#NA", 8)}),
      game("euw1", 50, {player("d", "Dee#0", 1)}),       // no "_": the whole id is the prefix
      game("EUW1X_6", 999, {player("a", "Far#X", 1)}),  // another prefix
  };
  for (const auto& g : games) euw.add(g);
  auto players = euw.take();
  // Games, then newest game, then puuid by bytes (b and d tie on games).
  ASSERT_EQ(players.size(), 4u);
  EXPECT_EQ(players[0], (SeenPlayer{"a", "New", "EUW", 3, 300, 7}));
  EXPECT_EQ(players[1], (SeenPlayer{"b", "Bee", "2", 2, 300, 9}));
  EXPECT_EQ(players[2], (SeenPlayer{"d", "Dee", "1", 2, 200, 4}));
  EXPECT_EQ(players[3], (SeenPlayer{"e", "Eve", "a#b", 1, 300, 6}));

  // Equal times: the record met first keeps the name; equal counts and times order by puuid.
  SeenPlayersCollector na("na1");
  // z's second record has the same time, so First and champion 1 stay; y keeps Why#1 the same way.
  // Both have 2 games at time 5, so y sorts before z by puuid.
  na.add(game("NA1_1", 5, {player("z", "First#1", 1), player("y", "Why#1", 2)}));
  na.add(game("NA1_2", 5, {player("z", "Second#1", 2)}));
  na.add(game("NA1_3", 5, {player("y", "Why#2", 2)}));
  auto tied = na.take();
  ASSERT_EQ(tied.size(), 2u);
  EXPECT_EQ(tied[0], (SeenPlayer{"y", "Why", "1", 2, 5, 2}));
  EXPECT_EQ(tied[1], (SeenPlayer{"z", "First", "1", 2, 5, 1}));
}

// A FIFO named like a match file would block a plain read forever, yet the command must still
// answer, passing over it, the timelines directory and the NA game. The platform argument is
// matched exactly, unlike match ids, so EUW1 is unknown.
TEST(SeenPlayers, CommandScansTheMatchCacheWithoutHanging) {
  testing::TestApp app;
  const auto dir = app.state()->matches->matches_dir();
  EXPECT_EQ(app.call("seen_players", {{"platform", "euw1"}}).value(), "[]");

  ASSERT_TRUE(store_match_summary(dir, game("EUW1_1", 10, {player("a", "Ann#EUW", 64)})));
  ASSERT_TRUE(store_match_summary(dir, game("NA1_1", 10, {player("b", "Bob#NA", 1)})));
  ASSERT_EQ(::mkfifo((dir / "EUW1_2.json").c_str(), 0600), 0);
  std::filesystem::create_directories(dir / "timelines");
  EXPECT_EQ(app.call("seen_players", {{"platform", "euw1"}}).value(),
            R"([{"puuid":"a","gameName":"Ann","tagLine":"EUW","games":1,"lastPlayed":10,"lastChampionId":64}])");
  EXPECT_EQ(app.call("seen_players", {{"platform", "EUW1"}}).error(), "Unknown platform 'EUW1'");
}

}  // namespace
}  // namespace tarnwick::seen_players_test
