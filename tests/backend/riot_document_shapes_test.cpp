// Riot answers of an unexpected shape through the data commands: read with
// their readers' defaults for their own call, but never kept in the request
// cache, so they can neither replace a good copy nor stand in for one while
// the service is down.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "app/app_state.hpp"
#include "fs/files.hpp"
#include "core/json/json.hpp"
#include "peers/fake_service_players.hpp"
#include "support/match_fixture.hpp"
#include "support/players_fixture.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::riot_document_shapes_test {
namespace {

namespace bj = boost::json;
using namespace std::chrono_literals;
using test::Reply;

constexpr auto kPastEveryWindow = 3601s;

class RiotDocumentShapes : public ::testing::Test {
 protected:
  // One document of one command, and the part of the command's answer (or its
  // failure) that shows which document it was made from.
  struct Kind {
    const char* name;
    const char* route;
    std::string (*path)(const std::string& puuid);
    const char* good;
    const char* without_copy;  // the answer while the service is down and no copy is kept
    std::function<std::string(const std::string& puuid)> answer;
  };

  std::string profile_member(const std::string& puuid, const char* key) {
    auto reply = f.app.call("get_profile", {{"platform", "euw1"}, {"puuid", puuid}});
    if (!reply) return reply.error();
    return json::write(json::read_strict(*reply).value().at(key));
  }
  std::string ranks(const std::string& puuid) {
    auto reply = f.app.call("get_ranks", {{"platform", "euw1"}, {"puuid", puuid}});
    return reply ? *reply : reply.error();
  }
  std::string match_ids(const std::string& puuid) {
    auto reply = f.app.call("get_match_ids", {{"platform", "euw1"}, {"puuid", puuid}, {"start", 0}, {"count", 5}});
    return reply ? *reply : reply.error();
  }
  std::size_t asked(const Kind& kind, const std::string& puuid) {
    return f.service.requests_to("/riot/" + std::string(kind.route) + kind.path(puuid)).size();
  }
  std::filesystem::path copy_of(const Kind& kind, const std::string& puuid) {
    return f.cache->disk_cache_path(kind.route + kind.path(puuid));
  }

  testing::ServiceFixture f;
  std::shared_ptr<Players> players = testing::install_players(f);
  std::shared_ptr<MatchData> matches = testing::install_match_data(f);
};

TEST_F(RiotDocumentShapes, AnswersOfAnotherShapeAreReadOnceAndNeverKept) {
  const Kind kinds[] = {
      {"league entries", "euw1", [](const std::string& p) { return "/lol/league/v4/entries/by-puuid/" + p; },
       R"([{"queueType":"RANKED_SOLO_5x5","tier":"GOLD","rank":"II","leaguePoints":41,"wins":3,"losses":1}])",
       "Tarnwick server error 502", [this](const std::string& p) { return ranks(p); }},
      {"match-id page", "europe",
       [](const std::string& p) { return "/lol/match/v5/matches/by-puuid/" + p + "/ids?start=0&count=5"; },
       R"(["EUW1_2","EUW1_1"])", "Tarnwick server error 502", [this](const std::string& p) { return match_ids(p); }},
      {"summoner", "euw1", [](const std::string& p) { return "/lol/summoner/v4/summoners/by-puuid/" + p; },
       R"({"puuid":"x","profileIconId":6,"summonerLevel":812})", "Tarnwick server error 502",
       [this](const std::string& p) { return profile_member(p, "level"); }},
      {"top mastery", "euw1",
       [](const std::string& p) { return "/lol/champion-mastery/v4/champion-masteries/by-puuid/" + p + "/top?count=5"; },
       R"([{"championId":7,"championLevel":5,"championPoints":10,"lastPlayTime":1}])", "[]",
       [this](const std::string& p) { return profile_member(p, "mastery"); }},
      {"mastery score", "euw1", [](const std::string& p) { return "/lol/champion-mastery/v4/scores/by-puuid/" + p; },
       "412", "0", [this](const std::string& p) { return profile_member(p, "masteryScore"); }},
  };
  const std::string odd = R"({"unexpected":true})";
  const Reply down = Reply::json(R"({"error":"bad gateway"})", 502);
  int n = 0;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string puuid = "pu-shape-" + std::to_string(n++);
    test::serve_riot_profile(f.service, "euw1", "europe", puuid);

    // The first answer has the wrong shape: read with defaults, then asked
    // for again at once, and no copy answers for it while the service is down.
    f.service.riot(kind.route, kind.path(puuid), Reply::json(odd));
    const std::string from_odd = kind.answer(puuid);
    EXPECT_EQ(kind.answer(puuid), from_odd);
    EXPECT_EQ(asked(kind, puuid), 2u) << "served from memory";
    EXPECT_FALSE(std::filesystem::exists(copy_of(kind, puuid)));
    f.service.riot(kind.route, kind.path(puuid), down);
    EXPECT_EQ(kind.answer(puuid), kind.without_copy);

    // A good copy outlives a later answer of the wrong shape, and answers
    // while the service is down.
    f.service.riot(kind.route, kind.path(puuid), Reply::json(kind.good));
    f.clock->advance(kPastEveryWindow);
    const std::string good = kind.answer(puuid);
    EXPECT_NE(good, from_odd);
    const std::string stored = fs::read_file(copy_of(kind, puuid)).value_or("");
    EXPECT_EQ(stored, json::write(bj::parse(kind.good)));
    f.service.riot(kind.route, kind.path(puuid), Reply::json(odd));
    f.clock->advance(kPastEveryWindow);
    EXPECT_EQ(kind.answer(puuid), from_odd);
    EXPECT_EQ(fs::read_file(copy_of(kind, puuid)).value_or(""), stored);
    f.service.riot(kind.route, kind.path(puuid), down);
    f.clock->advance(kPastEveryWindow);
    EXPECT_EQ(kind.answer(puuid), good);
  }
}

}  // namespace
}  // namespace tarnwick::riot_document_shapes_test
