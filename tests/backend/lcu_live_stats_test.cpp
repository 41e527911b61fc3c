// The running game's live data, read from a fake Live Client Data server.
#include <gtest/gtest.h>

#include "core/json/describe.hpp"
#include "core/json/json.hpp"
#include "lcu/live_stats.hpp"
#include "runtime/runtime.hpp"
#include "support/lcu_fixture.hpp"

namespace tarnwick::lcu_live_stats_test {
namespace {

using namespace std::chrono_literals;
using test::FakeLiveGame;
using test::Reply;
using test::TestCertificates;

// Items come out as seven slots with 0 for empty ones, and a player entry with no fields still
// reads as riotId "#" with zeros.
TEST(LiveStats, ReadsPlayersItemsAndTeams) {
  auto stats = parse_live_stats(json::read_strict(testing::lcu_fixture("allgamedata.json")).value());
  EXPECT_EQ(json::write(json::to_value(stats)),
            R"({"gameTime":912.25,"gameMode":"CLASSIC","myRiotId":"Me#1234","myGold":1337.5,"myKeystone":8112,"players":[)"
            R"({"riotId":"Me#1234","championKey":"Ahri","teamId":100,"level":11,"kills":5,"deaths":1,"assists":7,)"
            R"("cs":143,"wardScore":12.0,"items":[3020,0,0,6655,0,0,3340],"position":"MIDDLE"},)"
            R"({"riotId":"Zed#KR1","championKey":"Zed","teamId":200,"level":0,"kills":2,"deaths":5,"assists":1,)"
            R"("cs":120,"wardScore":4.25,"items":[0,0,3142,0,0,0,0],"position":""},)"
            R"({"riotId":"#","championKey":"","teamId":100,"level":0,"kills":0,"deaths":0,"assists":0,)"
            R"("cs":0,"wardScore":0.0,"items":[0,0,0,0,0,0,0],"position":""}]})");
}

TEST(LiveStats, TakesDefaultsAndTheFirstGeneralRune) {
  // The keystone id 1.5 is no integer, so the first general rune, 8010, is taken instead.
  auto stats = parse_live_stats(json::read_strict(R"({"activePlayer":{"fullRunes":{"keystone":{"id":1.5},
      "generalRunes":[{"id":8010}]}}})").value());
  EXPECT_EQ(stats.myKeystone, 8010);
  // An empty object and a non-object both read as default stats.
  EXPECT_EQ(parse_live_stats(json::read_strict("{}").value()), LiveStats{});
  EXPECT_EQ(parse_live_stats(json::read_strict("[1]").value()), LiveStats{});
}

class LiveGameTest : public ::testing::Test {
 protected:
  // Blocks until get_live_stats against the given base URL finishes.
  Result<LiveStats> read(const std::string& base) { return runtime.block_on(get_live_stats(*link, base)); }

  TestCertificates certs;
  FakeLiveGame game{certs};
  Runtime runtime{2, 1};
  // The link trusts the fake game's test certificates.
  std::shared_ptr<LcuLink> link = testing::make_link(runtime, testing::lcu_config(certs));
};

// The live game is asked for /liveclientdata/allgamedata without an Authorization header, unlike
// the client's REST requests.
TEST_F(LiveGameTest, AsksTheGameWithoutCredentials) {
  game.answer(Reply::json(testing::lcu_fixture("allgamedata.json")));
  auto stats = read(game.base_url());
  ASSERT_TRUE(stats) << stats.error();
  EXPECT_EQ(stats->players.size(), 3u);
  // The fake game records each request it received.
  auto sent = game.requests().at(0);
  EXPECT_EQ(sent.target, "/liveclientdata/allgamedata");
  EXPECT_FALSE(sent.header("Authorization"));
}

TEST_F(LiveGameTest, ErrorTexts) {
  struct Case {
    Reply reply;
    const char* error;
  };
  Reply cut_off = Reply::json(R"({"activePlayer":{"summonerName":"Ann"},"allPlayers":[]})");
  cut_off.cut_off = true;
  // Empty, cut-off, non-JSON and 404 answers all mean the game is still loading; only a dropped
  // connection means it is not running.
  const Case cases[] = {
      {Reply::json(""), "Game data not ready"},
      {cut_off, "Game data not ready"},  // the game answers but its data broke off
      {Reply::text("<html>loading</html>"), "Game data not ready"},
      {Reply::json(R"({"errorCode":"RESOURCE_NOT_FOUND"})", 404), "Game data not ready"},  // still loading
      {Reply::dropped(), "Game not running"},
  };
  for (const auto& c : cases) {
    game.answer(c.reply);
    auto stats = read(game.base_url());
    // Each reply must fail; streaming the expected text names the failing case.
    ASSERT_FALSE(stats) << c.error;
    EXPECT_EQ(stats.error(), c.error);
  }
}

TEST_F(LiveGameTest, NoGameNoTrustOrNoAnswerInTwoSecondsIsNotRunning) {
  // A refused port, an unresolvable host and a server whose certificate the link cannot verify all
  // read as not running.
  EXPECT_EQ(read("https://127.0.0.1:1").error(), "Game not running");  // nothing listens on port 1
  EXPECT_EQ(read("https://localhost.example:2999").error(), "Game not running");
  // A link built from another root cannot verify the fake game.
  TestCertificates other("Untrusted Root");
  auto untrusted = testing::make_link(runtime, testing::lcu_config(other));
  game.answer(Reply::json("{}"));
  EXPECT_EQ(runtime.block_on(get_live_stats(*untrusted, game.base_url())).error(), "Game not running");

  Reply slow = Reply::json("{}");
  // The delay is longer than the limit, so only a timeout can end the read in time.
  slow.delay = 5s;
  game.answer(slow);
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(read(game.base_url()).error(), "Game not running");
  // The 2 s limit, with room for a busy machine; the reply would take 5 s.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
}

}  // namespace
}  // namespace tarnwick::lcu_live_stats_test
