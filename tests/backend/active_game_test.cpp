// The active game: the spectator document's reading rules, and the command's
// routing, checks and 60-second reuse against the fake service.
#include <gtest/gtest.h>

#include "games/active_game.hpp"
#include "core/json/describe.hpp"
#include "core/json/json.hpp"
#include "support/game_fixture.hpp"

namespace tarnwick::active_game_test {
namespace {

using namespace std::chrono_literals;
using test::Reply;

constexpr const char* kSpectator = "/lol/spectator/v5/active-games/by-summoner/pu-live";

TEST(ActiveGameReading, EveryMemberFallsBackToItsDefault) {
  // Each pair is a raw spectator document and the record read from it. A wrong type, a non-integer
  // number such as 420.5 or 1e2, an oversized start time or a non-object participant falls back to
  // defaults. Bans keep only 55 and 3; -1, 0, the bare 7 and the entry without championId are
  // dropped. Spells pair spell1Id with spell2Id, keystone is the first perk id, and subStyle comes
  // from perkSubStyle.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"gameQueueConfigId":420,"gameStartTime":1733900000000,
           "participants":[{"puuid":"p1","riotId":"A#B","teamId":100,"championId":266,"spell1Id":4,"spell2Id":12,
                            "perks":{"perkIds":[8010,9111],"perkStyle":8000,"perkSubStyle":8400}}],
           "bannedChampions":[{"championId":55},{"championId":-1},{"championId":0},7,{"pickTurn":1},{"championId":3}]})",
       R"({"queueId":420,"gameStart":1733900000000,"participants":[{"puuid":"p1","riotId":"A#B","teamId":100,)"
       R"("championId":266,"spells":[4,12],"keystone":8010,"subStyle":8400}],"bans":[55,3]})"},
      {R"({"gameQueueConfigId":420.5,"gameStartTime":"1","participants":[{"puuid":5,"spell1Id":4,"teamId":1e2},"x"]})",
       R"({"queueId":0,"gameStart":0,"participants":[{"puuid":"","riotId":"","teamId":0,"championId":0,)"
       R"("spells":[4,0],"keystone":0,"subStyle":0},{"puuid":"","riotId":"","teamId":0,"championId":0,)"
       R"("spells":[0,0],"keystone":0,"subStyle":0}],"bans":[]})"},
      {R"({"participants":{},"bannedChampions":null,"gameStartTime":18446744073709551615})",
       R"({"queueId":0,"gameStart":0,"participants":[],"bans":[]})"},
      {"[1,2]", R"({"queueId":0,"gameStart":0,"participants":[],"bans":[]})"},
  };
  // The document is parsed strictly first, so only the reading rules are under test.
  for (const auto& [document, expected] : cases)
    EXPECT_EQ(json::write_record(read_active_game(json::read_strict(document).value())), expected) << document;
}

TEST(ActiveGame, AskedByPlatformAndReusedForAMinuteFromMemoryOnly) {
  testing::GameFixture g;
  g.f.service.riot("euw1", kSpectator, Reply::json(R"({"gameQueueConfigId":450,"gameStartTime":5})"));
  const boost::json::object args{{"platform", "euw1"}, {"puuid", "pu-live"}};
  const std::string expected = R"({"queueId":450,"gameStart":5,"participants":[],"bans":[]})";
  EXPECT_EQ(json::write(g.call("get_active_game", args)), expected);
  // After 59 seconds the first answer is reused without a new request; two seconds more passes the
  // minute, and the service is asked again.
  g.f.clock->advance(59s);
  EXPECT_EQ(json::write(g.call("get_active_game", args)), expected);
  EXPECT_EQ(g.riot_requests(), 1u);
  // Riot calls go through the service under /riot/<platform>, followed by the Riot path.
  EXPECT_EQ(g.f.service.requests_to(std::string("/riot/euw1") + kSpectator).size(), 1u);
  g.f.clock->advance(2s);
  g.call("get_active_game", args);
  EXPECT_EQ(g.riot_requests(), 2u);
  EXPECT_TRUE(std::filesystem::is_empty(g.f.state().cache->api_dir()));  // a live game is never kept on disk
}

TEST(ActiveGame, ChecksComeBeforeAnyRequestAndFailuresPassThrough) {
  testing::GameFixture g;
  auto call = [&](const char* platform, const char* puuid) {
    return g.f.app.call("get_active_game", boost::json::object{{"platform", platform}, {"puuid", puuid}});
  };
  // An uppercase platform, or an id containing '/' or '?', is refused without any request.
  EXPECT_EQ(call("EUW1", "pu-live").error(), "Unknown platform 'EUW1'");
  EXPECT_EQ(call("euw1", "pu/live").error(), "Invalid id");
  EXPECT_EQ(call("euw1", "pu?live").error(), "Invalid id");
  EXPECT_EQ(g.riot_requests(), 0u);
  // A failure from the service reaches the caller as its error text.
  EXPECT_EQ(call("euw1", "pu-live").error(), "NOT_FOUND");  // not in a game
}

}  // namespace
}  // namespace tarnwick::active_game_test
