// REST requests to the League client against the fake client: the
// credentials, the answers and every error text.
#include <gtest/gtest.h>

#include "core/json/json.hpp"
#include "lcu/lcu_request.hpp"
#include "lcu/lcu_summoner.hpp"
#include "runtime/runtime.hpp"
#include "support/lcu_fixture.hpp"

namespace tarnwick::lcu_request_test {
namespace {

namespace bj = boost::json;
using test::FakeLeagueClient;
using test::Reply;
using test::TestCertificates;
using testing::lcu_config;
using testing::make_link;

// The link is made with the fake client, so it holds that client's connection; tests that need
// none clear it.
class LcuRequestTest : public ::testing::Test {
 protected:
  // Blocks until the request finishes; with no body given, a GET goes out with an empty body.
  Result<bj::value> request(const LcuLink& link, std::string method, std::string path,
                            std::optional<bj::value> body = std::nullopt) {
    return runtime.block_on(lcu_request(link, std::move(method), std::move(path), std::move(body)));
  }

  TestCertificates certs;
  FakeLeagueClient client{certs};
  Runtime runtime{2, 1};
  std::shared_ptr<LcuLink> link = make_link(runtime, lcu_config(certs), &client);
};

TEST_F(LcuRequestTest, SendsTheLockfileCredentialsAndAnswersTheParsedBody) {
  client.json("GET", "/lol-summoner/v1/current-summoner", R"({"gameName":"Ann","summonerId":7})");
  auto answer = request(*link, "GET", "/lol-summoner/v1/current-summoner");
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(json::write(*answer), R"({"gameName":"Ann","summonerId":7})");
  auto sent = client.rest_requests();
  ASSERT_EQ(sent.size(), 1u);
  // The Authorization header must match what the fake client's credentials produce.
  EXPECT_EQ(sent[0].header("Authorization"), client.authorization());
  EXPECT_EQ(sent[0].body, "");
}

TEST_F(LcuRequestTest, SendsBodiesAsCompactJsonWithSortedKeys) {
  client.json("PATCH", "/lol-champ-select/v1/session/my-selection", "", 204);
  // Keys are given out of order and nested, to show that the sorting reaches inner objects too.
  bj::value body = {{"spell2Id", 4}, {"spell1Id", 14}, {"nested", {{"b", 1}, {"a", true}}}};
  auto answer = request(*link, "PATCH", "/lol-champ-select/v1/session/my-selection", body);
  ASSERT_TRUE(answer) << answer.error();
  // The 204 answer with no body reads as JSON null.
  EXPECT_TRUE(answer->is_null());
  auto sent = client.rest_requests().at(0);
  EXPECT_EQ(sent.body, R"({"nested":{"a":true,"b":1},"spell1Id":14,"spell2Id":4})");
  EXPECT_EQ(sent.header("Content-Type"), "application/json");
}

TEST_F(LcuRequestTest, AnswersAndErrorTextsByStatus) {
  struct Case {
    Reply reply;
    Result<std::string> expected;  // the answer's JSON text, or the error
  };
  // On success, a 204 with no body and non-JSON text both read as null, and a leading UTF-8 byte
  // order mark is skipped. On error, a string message is used; otherwise the whole body text
  // follows the status, so the numeric message 5 shows as raw JSON.
  const Case cases[] = {
      {Reply::json("", 204), "null"},
      {Reply::text("not json"), "null"},
      {Reply::json("\xEF\xBB\xBF[1, 2]"), "[1,2]"},
      {Reply::json(R"({"message":"Nope","httpStatus":404})", 404), fail("League client error 404: Nope")},
      {Reply::text("Internal failure", 500), fail("League client error 500: Internal failure")},
      {Reply::text("", 403), fail("League client error 403: ")},
      {Reply::json(R"({"message":5})", 400), fail(R"(League client error 400: {"message":5})")},
      // Error texts are decoded by their charset; bad UTF-8 bytes become U+FFFD.
      {Reply{500, {{"Content-Type", "text/plain; charset=ISO-8859-1"}}, "Gr\xFC\xDF"},
       fail("League client error 500: Gr\xC3\xBC\xC3\x9F")},
      {Reply::text("a\xFF" "b", 502), fail("League client error 502: a\xEF\xBF\xBD" "b")},
  };
  for (const auto& c : cases) {
    // The same route is answered anew for each case.
    client.on("GET", "/case", c.reply);
    auto answer = request(*link, "GET", "/case");
    if (c.expected) {
      ASSERT_TRUE(answer) << answer.error();
      EXPECT_EQ(json::write(*answer), *c.expected);
    } else {
      ASSERT_FALSE(answer) << c.expected.error();
      EXPECT_EQ(answer.error(), c.expected.error());
    }
  }
}

TEST_F(LcuRequestTest, WithoutAConnectionNothingIsSent) {
  // With the connection cleared there is nothing to send to, so the request fails before reaching
  // the client.
  link->set_connection(std::nullopt);
  auto answer = request(*link, "GET", "/lol-gameflow/v1/gameflow-phase");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "League client is not running");
  EXPECT_TRUE(client.rest_requests().empty());
}

TEST_F(LcuRequestTest, RefusesPathsAndMethodsThatCouldChangeTheRequest) {
  // Refused in turn: no leading slash, an at sign, a fragment, a dot segment, a space, a CRLF that
  // would add a header, a backslash, non-ASCII bytes and the empty path.
  for (const char* path : {"lol-perks/v1/pages", "/a@evil", "/a#b", "/a/../b", "/a b", "/a\r\nX: y", "/a\\b",
                           "/caf\xC3\xA9", ""}) {
    auto answer = request(*link, "GET", path);
    ASSERT_FALSE(answer) << path;
    EXPECT_EQ(answer.error(), "League client: invalid request path") << path;
  }
  // An unknown method is refused with its own text.
  EXPECT_EQ(request(*link, "OPTIONS", "/x").error(), "League client: invalid request method");
  EXPECT_TRUE(client.rest_requests().empty());
  // A query is fine.
  client.json("GET", "/lol-match-history/v1/products/lol/current-summoner/matches", "[]");
  // A query with ?, = and & passes where the characters above fail.
  EXPECT_TRUE(request(*link, "GET", "/lol-match-history/v1/products/lol/current-summoner/matches?begIndex=0&endIndex=20"));
}

TEST_F(LcuRequestTest, FailsClosedWithoutTheClientsRoot) {
  client.json("GET", "/x", "1");
  TestCertificates other("Untrusted Root");
  auto untrusted = make_link(runtime, lcu_config(other), &client);
  // A link trusting another root cannot verify the client and fails with a client-prefixed error.
  auto answer = request(*untrusted, "GET", "/x");
  ASSERT_FALSE(answer);
  EXPECT_TRUE(answer.error().starts_with("League client: ")) << answer.error();

  Config no_root;
  auto unconfigured = make_link(runtime, no_root, &client);
  // A config with no root fails with its own text; neither link's request is recorded by the
  // client.
  EXPECT_EQ(request(*unconfigured, "GET", "/x").error(),
            "League client: no root certificate for the League client (riotgames.pem in the data folder)");
  EXPECT_TRUE(client.rest_requests().empty());
}

TEST_F(LcuRequestTest, TransportFailuresUseTheLeagueClientForm) {
  client.on("GET", "/dropped", Reply::dropped());
  auto answer = request(*link, "GET", "/dropped");
  ASSERT_FALSE(answer);
  EXPECT_TRUE(answer.error().starts_with("League client: ")) << answer.error();
}

TEST_F(LcuRequestTest, ABodyCutOffIsAnErrorNotNull) {
  // The faulty client's answer body is cut off; the link is pointed at it through its lockfile
  // text.
  test::FaultyLeagueClient faulty(certs);
  link->set_connection(parse_lockfile(faulty.lockfile_text()));
  auto answer = request(*link, "GET", "/lol-perks/v1/currentpage");
  ASSERT_FALSE(answer) << json::write(*answer);
  EXPECT_TRUE(answer.error().starts_with("League client: ")) << answer.error();
  // At least one answer was sent, so the error comes from the broken body, not from a missing
  // answer.
  EXPECT_GE(faulty.rest_answers(), 1);
}

TEST_F(LcuRequestTest, CurrentSummonerReadsNameAndPlatform) {
  client.json("GET", "/lol-summoner/v1/current-summoner",
              R"({"gameName":"Ann","tagLine":"EUW","puuid":"p-1","summonerId":7})");
  client.json("GET", "/riotclient/region-locale", R"({"region":"EUW","locale":"en_GB"})");
  auto summoner = runtime.block_on(lcu_current_summoner(*link));
  ASSERT_TRUE(summoner) << summoner.error();
  EXPECT_EQ(summoner->gameName, "Ann");
  EXPECT_EQ(summoner->tagLine, "EUW");
  EXPECT_EQ(summoner->puuid, "p-1");
  // Region "EUW" from region-locale maps to platform "euw1".
  EXPECT_EQ(summoner->platform, "euw1");

  // A 204 summoner and a region-locale with no region give empty fields, not an error.
  client.json("GET", "/lol-summoner/v1/current-summoner", "", 204);
  client.json("GET", "/riotclient/region-locale", R"({"locale":"en_GB"})");
  summoner = runtime.block_on(lcu_current_summoner(*link));
  ASSERT_TRUE(summoner) << summoner.error();
  EXPECT_EQ(summoner->gameName + summoner->tagLine + summoner->puuid + summoner->platform, "");

  // A failing region-locale request fails the whole lookup with that request's error text.
  client.json("GET", "/riotclient/region-locale", R"({"message":"later"})", 503);
  EXPECT_EQ(runtime.block_on(lcu_current_summoner(*link)).error(), "League client error 503: later");
}

TEST(PlatformForRegion, MapsTheTableInAnyCaseAndLowersTheRest) {
  // Known regions and platform ids map in any case (EuNe to eun1, la1 to la1, PH2 and TH to sg2);
  // unknown text is lowercased and the empty string stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"NA", "na1"},   {"euw", "euw1"}, {"EuNe", "eun1"}, {"KR", "kr"},   {"br", "br1"},   {"TR", "tr1"},
      {"RU", "ru"},    {"JP", "jp1"},   {"LAN", "la1"},   {"la1", "la1"}, {"LAS", "la2"},  {"LA2", "la2"},
      {"OCE", "oc1"},  {"OC1", "oc1"},  {"ME", "me1"},    {"me1", "me1"}, {"SG", "sg2"},   {"PH2", "sg2"},
      {"TH", "sg2"},   {"TW", "tw2"},   {"VN2", "vn2"},   {"PBE", "pbe"}, {"", ""},        {"Xx9", "xx9"},
  };
  for (const auto& [region, platform] : cases) EXPECT_EQ(platform_for_region(region), platform) << region;
}

}  // namespace
}  // namespace tarnwick::lcu_request_test
