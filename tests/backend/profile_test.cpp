// Profiles and ranked entries through the fake service's Riot pass-through,
// and the rank snapshots the own profile posts to the service.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "core/json/json.hpp"
#include "peers/fake_service_players.hpp"
#include "support/players_fixture.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::profile_test {
namespace {

namespace bj = boost::json;
using namespace std::chrono_literals;

// The puuid that the profile fixture documents are served for.
const std::string kPuuid = test::kProfileFixturePuuid;

// The full get_profile answer built from the five fixture documents. Riot's league entries come
// out as queue, tier, division, lp, wins and losses.
std::string expected_profile(const std::string& puuid) {
  return R"({"puuid":")" + puuid +
         R"(","gameName":"Hide on bush","tagLine":"KR1","level":812,"iconId":6,"ranks":[)"
         R"({"queue":"RANKED_FLEX_SR","tier":"DIAMOND","division":"II","lp":41,"wins":23,"losses":19},)"
         R"({"queue":"RANKED_SOLO_5x5","tier":"CHALLENGER","division":"I","lp":1487,"wins":301,"losses":247}],)"
         R"("mastery":[{"championId":7,"level":52,"points":612734,"lastPlayTime":1733918400000},)"
         R"({"championId":61,"level":38,"points":455120,"lastPlayTime":1733572800000}],"masteryScore":412})";
}

// The body posted to /rank-history: only the puuid and the ranks, with keys in alphabetical order
// inside each entry, unlike the profile's order.
std::string expected_snapshot(const std::string& puuid) {
  return R"({"puuid":")" + puuid +
         R"(","ranks":[{"division":"II","losses":19,"lp":41,"queue":"RANKED_FLEX_SR","tier":"DIAMOND","wins":23},)"
         R"({"division":"I","losses":247,"lp":1487,"queue":"RANKED_SOLO_5x5","tier":"CHALLENGER","wins":301}]})";
}

enum class Doc { Account, Summoner, League, TopMastery, Score };

class ProfileTest : public ::testing::Test {
 protected:
  // Scripts one of the five documents of `puuid` on euw1.
  void answer(Doc doc, const std::string& puuid, test::Reply reply) {
    // The account document is scripted on the regional host europe, the other four on euw1,
    // matching the routes serve_riot_profile scripts for euw1.
    switch (doc) {
      case Doc::Account: f.service.riot("europe", "/riot/account/v1/accounts/by-puuid/" + puuid, reply); break;
      case Doc::Summoner: f.service.riot("euw1", "/lol/summoner/v4/summoners/by-puuid/" + puuid, reply); break;
      case Doc::League: f.service.riot("euw1", "/lol/league/v4/entries/by-puuid/" + puuid, reply); break;
      case Doc::TopMastery:
        f.service.riot("euw1", "/lol/champion-mastery/v4/champion-masteries/by-puuid/" + puuid + "/top?count=5",
                       reply);
        break;
      case Doc::Score: f.service.riot("euw1", "/lol/champion-mastery/v4/scores/by-puuid/" + puuid, reply); break;
    }
  }
  // In sorted order: the requests run at once.
  std::vector<std::string> riot_targets() const {
    std::vector<std::string> out;
    for (const auto& r : f.service.requests_to("/riot/")) out.push_back(r.target);
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<test::RecordedRequest> posts() const { return f.service.requests_to("/rank-history"); }
  // Snapshot posts are sent after get_profile has answered, so tests poll until enough have
  // arrived instead of checking at once.
  bool wait_for_posts(std::size_t count) {
    return testing::wait_until([&] { return posts().size() >= count; });
  }
  void set_own(std::optional<std::string> puuid) {
    // Sets the signed-in player's puuid in memory only. Views of this puuid are the ones that post
    // snapshots.
    f.state().settings->change_in_memory([&](Settings& s) { s.puuid = puuid; });
  }

  testing::ServiceFixture f;
  std::shared_ptr<Players> players = testing::install_players(f);
};

TEST_F(ProfileTest, FiveRequestsAnswerTheProfileAndAreReusedForTwoMinutes) {
  test::serve_riot_profile(f.service, "kr", "asia", kPuuid);
  auto answer = f.app.call("get_profile", {{"platform", "kr"}, {"puuid", kPuuid}});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, expected_profile(kPuuid));
  // For kr, the account is asked on asia and the other four on kr itself, with the top five
  // masteries.
  EXPECT_EQ(riot_targets(),
            (std::vector<std::string>{
                "/riot/asia/riot/account/v1/accounts/by-puuid/" + kPuuid,
                "/riot/kr/lol/champion-mastery/v4/champion-masteries/by-puuid/" + kPuuid + "/top?count=5",
                "/riot/kr/lol/champion-mastery/v4/scores/by-puuid/" + kPuuid,
                "/riot/kr/lol/league/v4/entries/by-puuid/" + kPuuid,
                "/riot/kr/lol/summoner/v4/summoners/by-puuid/" + kPuuid}));

  // 119 s is under the shortest window, the league's 120 s, so all five documents are still reused
  // and no sixth request is made.
  f.clock->advance(119s);
  EXPECT_EQ(f.app.call("get_profile", {{"platform", "kr"}, {"puuid", kPuuid}}).value(), expected_profile(kPuuid));
  EXPECT_EQ(riot_targets().size(), 5u);
}

TEST_F(ProfileTest, SeaPlatformsAskTheAccountServiceInAsia) {
  // The fake answers only the routes it was given: "sea" or a regional route
  // for the other four would be NOT_FOUND.
  for (std::string platform : {"oc1", "sg2", "tw2", "vn2"}) {
    const std::string puuid = "pu-" + platform;
    test::serve_riot_profile(f.service, platform, "asia", puuid);
    auto answer = f.app.call("get_profile", {{"platform", platform}, {"puuid", puuid}});
    EXPECT_TRUE(answer) << platform << ": " << answer.error();
  }
}

// Each case clears the cache and loads the profile. It then advances one second short of that
// document's window and expects no request for it; one more second gives exactly one. Windows:
// account 600 s, summoner 300 s, league 120 s, both mastery documents 3600 s.
TEST_F(ProfileTest, EachRequestKeepsItsOwnFreshnessWindow) {
  struct Case {
    const char* prefix;
    std::chrono::seconds window;
  };
  const Case cases[] = {{"/riot/europe/riot/account/", 600s},
                        {"/riot/euw1/lol/summoner/", 300s},
                        {"/riot/euw1/lol/league/", 120s},
                        {"/riot/euw1/lol/champion-mastery/v4/champion-masteries/", 3600s},
                        {"/riot/euw1/lol/champion-mastery/v4/scores/", 3600s}};
  test::serve_riot_profile(f.service, "euw1", "europe", kPuuid);
  const bj::object args{{"platform", "euw1"}, {"puuid", kPuuid}};
  for (const auto& c : cases) {
    // Clearing the cache keeps the time advanced by earlier cases from counting toward this one.
    f.cache->clear();
    ASSERT_TRUE(f.app.call("get_profile", args));
    f.service.server().clear_requests();
    f.clock->advance(c.window - 1s);
    ASSERT_TRUE(f.app.call("get_profile", args));
    EXPECT_TRUE(f.service.requests_to(c.prefix).empty()) << c.prefix;
    f.clock->advance(1s);
    ASSERT_TRUE(f.app.call("get_profile", args));
    EXPECT_EQ(f.service.requests_to(c.prefix).size(), 1u) << c.prefix;
  }
}

TEST_F(ProfileTest, FailuresInOrderAndDefaultsForOddDocuments) {
  struct Case {
    const char* name;
    std::vector<std::pair<Doc, test::Reply>> answers;
    std::string expected;  // the error text, or members of the profile as a JSON object
  };
  const auto not_found = test::Reply::json(R"({"status":{"status_code":404}})", 404);
  const auto broken = test::Reply::json(R"({"status":{"status_code":500}})", 500);
  // The failures settle the order. A missing account wins over a broken summoner, the summoner
  // error wins over a missing league, and an account without a puuid is refused. Mastery failures
  // are not fatal: the profile gets an empty list and a score of 0. Odd documents fall back to
  // zeros: a summoner array, a league object, mastery entries with wrong types, a non-object
  // entry, and a fractional score.
  const Case cases[] = {
      {"account", {{Doc::Account, not_found}, {Doc::Summoner, broken}, {Doc::League, not_found}}, "NOT_FOUND"},
      {"no-account", {{Doc::Account, test::Reply::json(R"({"gameName":"Hide on bush"})")}, {Doc::Summoner, broken}},
       "Bad account response"},
      {"summoner", {{Doc::Summoner, broken}, {Doc::League, not_found}}, "Tarnwick server error 500"},
      {"league", {{Doc::League, not_found}}, "NOT_FOUND"},
      {"mastery-failed",
       {{Doc::TopMastery, not_found}, {Doc::Score, broken}},
       R"({"level":812,"mastery":[],"masteryScore":0})"},
      {"odd-documents",
       {{Doc::Summoner, test::Reply::json(R"([812])")},
        {Doc::League, test::Reply::json(R"({"entries":[]})")},
        {Doc::TopMastery, test::Reply::json(R"([7,{"championId":"7","championLevel":3.0,"championPoints":12}])")},
        {Doc::Score, test::Reply::json("412.5")}},
       R"({"level":0,"iconId":0,"ranks":[],"mastery":[{"championId":0,"level":0,"points":0,"lastPlayTime":0},)"
       R"({"championId":0,"level":0,"points":12,"lastPlayTime":0}],"masteryScore":0})"},
  };
  for (const auto& c : cases) {
    const std::string id = std::string("pu-") + c.name;
    test::serve_riot_profile(f.service, "euw1", "europe", id);
    for (const auto& [doc, reply] : c.answers) answer(doc, id, reply);
    auto got = f.app.call("get_profile", {{"platform", "euw1"}, {"puuid", id}});
    // An expected text starting with '{' lists some members of the profile; anything else is the
    // error text.
    if (!c.expected.starts_with("{")) {
      ASSERT_FALSE(got) << c.name;
      EXPECT_EQ(got.error(), c.expected) << c.name;
      continue;
    }
    ASSERT_TRUE(got) << c.name << ": " << got.error();
    auto profile = json::read_strict(*got).value().as_object();
    const auto expected = json::read_strict(c.expected).value();
    // Only the members named in the case are compared; the rest of the profile is not checked.
    for (const auto& [key, value] : expected.as_object())
      EXPECT_EQ(profile.at(key), value) << c.name << ": " << key;
  }

  // The platform is checked before the puuid, both before any request.
  f.service.server().clear_requests();
  // "xx" with a bad puuid still reports the platform, so the platform is checked first. A space, a
  // slash or an empty puuid is an invalid id. get_ranks refuses the same way, and no refused call
  // reaches Riot.
  const std::pair<const char*, const char*> refused[] = {
      {"EUW1", "pu-1"}, {"xx", "pu 1"}, {"euw1", "pu/1"}, {"euw1", ""}};
  const char* errors[] = {"Unknown platform 'EUW1'", "Unknown platform 'xx'", "Invalid id", "Invalid id"};
  for (std::size_t i = 0; i < std::size(refused); ++i) {
    EXPECT_EQ(f.app.call("get_profile", {{"platform", refused[i].first}, {"puuid", refused[i].second}}).error(),
              errors[i]);
    EXPECT_EQ(f.app.call("get_ranks", {{"platform", refused[i].first}, {"puuid", refused[i].second}}).error(),
              errors[i]);
  }
  EXPECT_TRUE(riot_targets().empty());
}

TEST_F(ProfileTest, OwnProfilePostsEachDistinctSnapshotOnce) {
  set_own(kPuuid);
  f.service.server().on("POST", "/rank-history", test::Reply::json(R"({"ok":true})"));
  test::serve_riot_profile(f.service, "euw1", "europe", kPuuid);
  const bj::object args{{"platform", "euw1"}, {"puuid", kPuuid}};
  ASSERT_TRUE(f.app.call("get_profile", args));
  ASSERT_TRUE(wait_for_posts(1));
  const auto first = posts().at(0);
  EXPECT_EQ(first.body, expected_snapshot(kPuuid));
  EXPECT_EQ(first.header("Authorization"), "Bearer " + f.service.token());
  EXPECT_EQ(first.header("Content-Type"), "application/json");

  // The same entries fetched anew post nothing; a won game posts again.
  f.clock->advance(121s);
  ASSERT_TRUE(f.app.call("get_profile", args));
  std::string won = test::profile_document("league_entries.json", kPuuid);
  // "\"wins\": 301" is 11 characters in the pretty league document; it becomes a won game.
  won.replace(won.find("\"wins\": 301"), 11, "\"wins\": 302");
  answer(Doc::League, kPuuid, test::Reply::json(won));
  f.clock->advance(121s);
  ASSERT_TRUE(f.app.call("get_profile", args));
  ASSERT_TRUE(wait_for_posts(2));
  EXPECT_EQ(posts().size(), 2u);
  std::string body = expected_snapshot(kPuuid);
  // In the compact snapshot body the same text is 10 characters.
  body.replace(body.find("\"wins\":301"), 10, "\"wins\":302");
  EXPECT_EQ(posts().at(1).body, body);
}

// A 503 on the post forgets the remembered snapshot. The next view, with no clock advance, posts
// the same snapshot again.
TEST_F(ProfileTest, AFailedPostIsSentAgainByTheNextView) {
  set_own(kPuuid);
  f.service.server().on("POST", "/rank-history", test::Reply::json(R"({"error":"busy"})", 503));
  test::serve_riot_profile(f.service, "euw1", "europe", kPuuid);
  const bj::object args{{"platform", "euw1"}, {"puuid", kPuuid}};
  ASSERT_TRUE(f.app.call("get_profile", args));
  ASSERT_TRUE(wait_for_posts(1));
  // The forgetting happens after the failed post comes back, so the test polls for it.
  ASSERT_TRUE(testing::wait_until([&] { return !players->last_rank_snapshot(); }));

  f.service.server().on("POST", "/rank-history", test::Reply::json(R"({"ok":true})"));
  ASSERT_TRUE(f.app.call("get_profile", args));
  ASSERT_TRUE(wait_for_posts(2));
  EXPECT_EQ(posts().at(1).body, expected_snapshot(kPuuid));
  // After a successful post the snapshot is remembered as the puuid and the exact body sent.
  EXPECT_EQ(players->last_rank_snapshot(), (RankSnapshot{kPuuid, expected_snapshot(kPuuid)}));
}

TEST_F(ProfileTest, NoPostForOtherPlayersOtherQueuesOrWithoutIdentity) {
  f.service.server().on("POST", "/rank-history", test::Reply::json(R"({"ok":true})"));
  for (const char* id : {"pu-a", "pu-other-queues", "pu-unranked"}) test::serve_riot_profile(f.service, "euw1", "europe", id);
  answer(Doc::League, "pu-other-queues",
         test::Reply::json(R"([{"queueType":"CHERRY","tier":"GOLD","rank":"I","leaguePoints":3,"wins":1,"losses":0}])"));
  answer(Doc::League, "pu-unranked", test::Reply::json("[]"));
  struct Case {
    std::optional<std::string> own;
    const char* viewed;
  };
  // No post with no own puuid, with an own puuid differing only in case, with only non-ranked
  // queues (CHERRY), or with no entries at all.
  const Case cases[] = {{std::nullopt, "pu-a"},
                        {"pu-A", "pu-a"},  // compared byte for byte
                        {"pu-other-queues", "pu-other-queues"},
                        {"pu-unranked", "pu-unranked"}};
  for (const auto& c : cases) {
    set_own(c.own);
    ASSERT_TRUE(f.app.call("get_profile", {{"platform", "euw1"}, {"puuid", c.viewed}})) << c.viewed;
    // The snapshot is remembered before its post is sent.
    EXPECT_FALSE(players->last_rank_snapshot()) << c.viewed;
  }

  // The own player's view posts, and only that one was sent.
  set_own("pu-a");
  ASSERT_TRUE(f.app.call("get_profile", {{"platform", "euw1"}, {"puuid", "pu-a"}}));
  ASSERT_TRUE(wait_for_posts(1));
  // Only the last view posted; none of the four earlier views sent anything.
  EXPECT_EQ(posts().size(), 1u);
  EXPECT_EQ(posts().at(0).body, expected_snapshot("pu-a"));
}

TEST_F(ProfileTest, RanksReadOddEntriesWithDefaultsAndStayFreshTenMinutes) {
  struct Case {
    const char* document;
    const char* answer;
  };
  // The league document read alone: a non-array gives []. A non-object entry gives empty strings
  // and zeros. Wrongly typed fields fall back to the same defaults, so 12.5 lp and "2" losses read
  // as 0, while the whole number -3 wins is kept.
  const Case cases[] = {
      {"[]", "[]"},
      {R"({"status":"odd"})", "[]"},
      {R"([7,{"queueType":5,"tier":"GOLD","rank":"IV","leaguePoints":12.5,"wins":-3,"losses":"2"}])",
       R"([{"queue":"","tier":"","division":"","lp":0,"wins":0,"losses":0},)"
       R"({"queue":"","tier":"GOLD","division":"IV","lp":0,"wins":-3,"losses":0}])"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A new puuid per case, so cached answers cannot carry over between cases.
    const std::string puuid = "pu-ranks-" + std::to_string(n++);
    answer(Doc::League, puuid, test::Reply::json(c.document));
    EXPECT_EQ(f.app.call("get_ranks", {{"platform", "euw1"}, {"puuid", puuid}}).value(), c.answer) << c.document;
  }
  // An unscripted puuid comes back NOT_FOUND.
  EXPECT_EQ(f.app.call("get_ranks", {{"platform", "euw1"}, {"puuid", "pu-nobody"}}).error(), "NOT_FOUND");

  f.service.server().clear_requests();
  // get_ranks reuses its entries for 600 s, longer than get_profile's 120 s league window. The
  // request is made again at exactly 600 s.
  f.clock->advance(599s);
  ASSERT_TRUE(f.app.call("get_ranks", {{"platform", "euw1"}, {"puuid", "pu-ranks-0"}}));
  EXPECT_TRUE(riot_targets().empty());
  f.clock->advance(1s);
  ASSERT_TRUE(f.app.call("get_ranks", {{"platform", "euw1"}, {"puuid", "pu-ranks-0"}}));
  EXPECT_EQ(riot_targets(), std::vector<std::string>{"/riot/euw1/lol/league/v4/entries/by-puuid/pu-ranks-0"});
}

}  // namespace
}  // namespace tarnwick::profile_test
