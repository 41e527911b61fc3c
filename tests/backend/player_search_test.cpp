// Riot-ID lookup and the service's player search: what reaches the service
// for what the user typed, and the answers passed back.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>

#include "app/app_state.hpp"
#include "support/players_fixture.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::player_search_test {
namespace {

namespace bj = boost::json;

// Fixture for the player commands: a fake service that records what it is sent, with the players
// commands installed on its app. Tests check both the answer and the request the service received.
class PlayerSearchTest : public ::testing::Test {
 protected:
  // Gathers the targets of the requests that requests_to returns for prefix, in the order it
  // returns them, so `.back()` is the request the latest call made.
  std::vector<std::string> targets(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& r : f.service.requests_to(prefix)) out.push_back(r.target);
    return out;
  }

  testing::ServiceFixture f;
  // Members are initialised in declaration order, so f is fully built before install_players
  // registers the commands on it. Moving this above f would hand it an unbuilt fixture.
  std::shared_ptr<Players> players = testing::install_players(f);
};

TEST_F(PlayerSearchTest, LookupSendsTheTrimmedEncodedPartsOnTheAccountRoute) {
  struct Case {
    const char* riot_id;
    const char* platform;
    const char* target;  // below "/riot/"
  };
  // Name and tag are split at the first '#' only, trimmed, and percent-encoded. The platform picks
  // the regional host: kr, oc1 and vn2 go to asia, euw1 to europe. For example, "Name#TAG#2" gives
  // "Name" and "TAG#2", and that second '#' is sent as %23.
  const Case cases[] = {
      {"  hide on bush #  kr1 ", "kr", "asia/riot/account/v1/accounts/by-riot-id/hide%20on%20bush/kr1"},
      {"Name#TAG#2", "euw1", "europe/riot/account/v1/accounts/by-riot-id/Name/TAG%232"},
      {"J\xC3\xB6rn#OCE", "oc1", "asia/riot/account/v1/accounts/by-riot-id/J%C3%B6rn/OCE"},
      {"a?b c#x&y", "vn2", "asia/riot/account/v1/accounts/by-riot-id/a%3Fb%20c/x%26y"},
  };
  for (const auto& c : cases) {
    // Riot answers its own spelling of the names, whatever was typed.
    std::string target = c.target;
    // Splits the expected target at its first '/', so "asia/riot/account/..." scripts host "asia"
    // for path "/riot/account/...". Only the exact route the lookup must use gets this reply.
    f.service.riot(target.substr(0, target.find('/')), target.substr(target.find('/')),
                   test::Reply::json(R"({"puuid":"pu-9","gameName":"Hide on bush","tagLine":"KR1","extra":1})"));
    auto answer = f.app.call("lookup_player", {{"riotId", c.riot_id}, {"platform", c.platform}});
    ASSERT_TRUE(answer) << c.riot_id << ": " << answer.error();
    // Riot's "extra" member is dropped: the answer keeps only puuid, gameName and tagLine, in
    // Riot's spelling rather than the typed one.
    EXPECT_EQ(*answer, R"({"puuid":"pu-9","gameName":"Hide on bush","tagLine":"KR1"})");
    // The service forwards Riot calls under "/riot/<host>", so the recorded target is the expected
    // one with "/riot/" in front.
    EXPECT_EQ(targets("/riot/").back(), "/riot/" + target);
  }
}

TEST_F(PlayerSearchTest, LookupRefusesBeforeAskingAndPassesRiotErrorsOn) {
  const std::pair<bj::object, const char*> refused[] = {
      {{{"riotId", "Name#TAG"}, {"platform", "EUW1"}}, "Unknown platform 'EUW1'"},
      {{{"riotId", "no hash"}, {"platform", "sea"}}, "Unknown platform 'sea'"},  // the platform comes first
      {{{"riotId", "Name#  "}, {"platform", "euw1"}}, "Enter a Riot ID like Name#TAG"},
      {{{"riotId", " #TAG"}, {"platform", "euw1"}}, "Enter a Riot ID like Name#TAG"},
      {{{"riotId", "NameTAG"}, {"platform", "euw1"}}, "Enter a Riot ID like Name#TAG"},
  };
  // Each of these fails without a request. In the "no hash" row the platform error wins, so the
  // platform is checked before the shape of the Riot ID. A blank name or blank tag after trimming
  // fails the same way as a missing '#'.
  for (const auto& [args, error] : refused) EXPECT_EQ(f.app.call("lookup_player", args).error(), error);
  EXPECT_TRUE(targets("/riot/").empty());

  // Only Odd/EUW is scripted, and with an array instead of an account object. Nobody#EUW reaches
  // an unscripted route and comes back NOT_FOUND, while Odd is refused as a bad response.
  f.service.riot("europe", "/riot/account/v1/accounts/by-riot-id/Odd/EUW", test::Reply::json(R"(["pu-1"])"));
  EXPECT_EQ(f.app.call("lookup_player", {{"riotId", "Nobody#EUW"}, {"platform", "euw1"}}).error(), "NOT_FOUND");
  EXPECT_EQ(f.app.call("lookup_player", {{"riotId", "Odd#EUW"}, {"platform", "euw1"}}).error(),
            "Bad account response");
}

// The query is trimmed (an ideographic space too), cut to 40 characters, then percent-encoded,
// with platform placed before q in the target. A blank query is still sent, with an empty q.
TEST_F(PlayerSearchTest, SearchSendsATrimmedCutEncodedQuery) {
  const std::string answer = R"({"ok":true,"results":[{"gameName":"Faker","tagLine":"KR1","iconId":6,"level":812,)"
                             R"("tier":"CHALLENGER","division":1,"lp":1487}]})";
  f.service.server().on("GET", "/search", test::Reply::json(answer));
  std::string two_byte_41, two_byte_40_sent;
  // 41 two-byte characters make 82 bytes. The cut keeps 40 characters, not 40 bytes, so 80 bytes
  // reach the service as 40 encoded pairs. The 50-letter case is likewise cut to 40.
  for (int i = 0; i < 41; ++i) two_byte_41 += "\xC3\xA9";
  for (int i = 0; i < 40; ++i) two_byte_40_sent += "%C3%A9";
  struct Case {
    std::string query;
    std::string sent;  // after "q="
  };
  const Case cases[] = {
      {"  Hide on bush\xE3\x80\x80", "Hide%20on%20bush"},  // an ideographic space trimmed too
      {std::string(50, 'a'), std::string(40, 'a')},
      {two_byte_41, two_byte_40_sent},
      {"a&platform=kr#x+y%", "a%26platform%3Dkr%23x%2By%25"},
      {" \t ", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    // The row "a&platform=kr#x+y%" checks that '&', '=', '#', '+' and '%' are all encoded, so
    // typed text cannot add a parameter, end the URL or turn into a space.
    auto got = f.app.call("search_players", {{"query", c.query}, {"platform", "kr"}});
    ASSERT_TRUE(got) << c.query << ": " << got.error();
    EXPECT_EQ(*got, answer);
    const auto sent = f.service.requests_to("/search").back();
    EXPECT_EQ(sent.target, "/search?platform=kr&q=" + c.sent) << c.query;
    // Every search carries the session token from the service fixture as a bearer token.
    EXPECT_EQ(sent.header("Authorization"), "Bearer " + f.service.token());
  }
}

// "KR" is refused with no request, so platforms are matched case-sensitively. A failing service's
// "error" text is passed on as is; when there is none, a fixed message is used.
TEST_F(PlayerSearchTest, SearchErrors) {
  EXPECT_EQ(f.app.call("search_players", {{"query", "Faker"}, {"platform", "KR"}}).error(), "Unknown platform 'KR'");
  EXPECT_TRUE(f.service.requests_to("/search").empty());

  f.service.server().on("GET", "/search", test::Reply::json(R"({"ok":false,"error":"Search is resting"})", 503));
  EXPECT_EQ(f.app.call("search_players", {{"query", "Faker"}, {"platform", "kr"}}).error(), "Search is resting");
  f.service.server().on("GET", "/search", test::Reply::json(R"({"ok":false})", 500));
  EXPECT_EQ(f.app.call("search_players", {{"query", "Faker"}, {"platform", "kr"}}).error(),
            "The Tarnwick server couldn't do that.");
}

TEST(PlayerSearchSignedOut, SearchAndLookupNeedASession) {
  // The fixture is built with false. Both commands then answer SIGNIN_REQUIRED, and neither the
  // Riot pass-through nor /search is asked.
  testing::ServiceFixture f(false);
  testing::install_players(f);
  EXPECT_EQ(f.app.call("search_players", {{"query", "Faker"}, {"platform", "kr"}}).error(), "SIGNIN_REQUIRED");
  EXPECT_EQ(f.app.call("lookup_player", {{"riotId", "Faker#KR1"}, {"platform", "kr"}}).error(), "SIGNIN_REQUIRED");
  EXPECT_TRUE(f.service.requests_to("/riot/").empty());
  EXPECT_TRUE(f.service.requests_to("/search").empty());
}

}  // namespace
}  // namespace tarnwick::player_search_test
