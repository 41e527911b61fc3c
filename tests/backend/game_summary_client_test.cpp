// The own player's road to a game record through the League client: an old
// record rebuilt from the client's game, and a client-history import when
// Riot does not know the game; only while the client holds the settings'
// account. The real supervisor follows the fake client.
#include <gtest/gtest.h>

#include "core/json/json.hpp"
#include "matches/match_codec.hpp"
#include "matches/match_files.hpp"
#include "support/game_fixture.hpp"
#include "support/lcu_fixture.hpp"

namespace tarnwick::game_summary_client_test {
namespace {

namespace bj = boost::json;

constexpr const char* kOwn = "pu-own-riot";
constexpr const char* kGame = "EUW1_7012345678";

class ClientRoadTest : public ::testing::Test {
 protected:
  ClientRoadTest() {
    g.f.state().settings->change_in_memory([](Settings& settings) {
      settings.puuid = kOwn;
      settings.gameName = "Quill Harrow";
      settings.tagLine = "EUW";
      settings.platform = "euw1";
    });
  }
  ~ClientRoadTest() override {
    if (!sessions.empty()) testing::quiesce_lcu(client, install.path(), *g.f.state().lcu, sessions);
  }

  void connect_client(const std::string& summoner = testing::lcu_fixture("current_summoner.json")) {
    testing::serve_one_game_history(client, summoner);
    ASSERT_TRUE(testing::connect_client(client, install.path(), *g.f.state().lcu, sessions));
  }
  // The client's record of the game as an older build stored it.
  MatchSummary store_old_record() {
    MatchSummary record = decode_match_summary(testing::lcu_fixture("game_7012345678_record.json")).value();
    record.v = 0;
    record.duration = 1;  // marks the old copy
    EXPECT_TRUE(store_match_summary(g.data->matches_dir(), record));
    return record;
  }
  std::size_t game_requests() const {
    std::size_t n = 0;
    for (const auto& r : client.rest_requests()) n += r.path().starts_with("/lol-match-history/v1/games/");
    return n;
  }
  Result<std::string> get_game(const std::string& puuid = kOwn) {
    return g.f.app.call("get_game", bj::object{{"platform", "euw1"}, {"puuid", puuid}, {"matchId", kGame}});
  }

  test::TestCertificates certs;
  testing::TempDir install;
  test::FakeLeagueClient client{certs};
  testing::GameFixture g{[this](test::FakeService&, Config& config) {
    config.leagueRootCertFile = certs.root_file().string();
    config.leagueInstallDir = install.path().string();
  }};
  std::vector<std::shared_ptr<test::PeerWebSocket>> sessions;
};

TEST_F(ClientRoadTest, OldOwnRecordIsRebuiltFromTheClientAndWrittenBack) {
  connect_client();
  store_old_record();
  auto answer = get_game();
  ASSERT_TRUE(answer) << answer.error();
  auto summary = json::read_strict(*answer).value().at("summary");
  EXPECT_EQ(summary.at("v"), 2);
  EXPECT_EQ(summary.at("duration"), 1712);
  EXPECT_EQ(encode_match_summary(read_cached_summary(g.data->matches_dir(), kGame).value()),
            testing::lcu_fixture("game_7012345678_record.json"));
  EXPECT_EQ(g.riot_requests(), 1u);  // Riot was asked first
}

TEST_F(ClientRoadTest, OldRecordStaysWhenTheClientCannotVouchForIt) {
  // Not running.
  store_old_record();
  auto answer = get_game();
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(json::read_strict(*answer).value().at("summary").at("duration"), 1);

  // Signed in to another account: its games must not be filed as the user's.
  auto other = json::read_strict(testing::lcu_fixture("current_summoner.json")).value();
  other.as_object()["tagLine"] = "EUW2";
  connect_client(json::write(other));
  answer = get_game();
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(json::read_strict(*answer).value().at("summary").at("duration"), 1);
  EXPECT_EQ(game_requests(), 0u);
  EXPECT_EQ(read_cached_summary(g.data->matches_dir(), kGame)->v, 0u);
}

TEST_F(ClientRoadTest, UnknownOwnGameIsImportedFromTheClientHistory) {
  connect_client();
  EXPECT_EQ(get_game("pu-someone-else").error(), "NOT_FOUND");
  for (const auto& r : client.rest_requests()) EXPECT_FALSE(r.path().starts_with("/lol-match-history/")) << r.path();

  auto answer = get_game();
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(json::read_strict(*answer).value().at("summary").at("id"), kGame);
  EXPECT_EQ(game_requests(), 1u);
}

}  // namespace
}  // namespace tarnwick::game_summary_client_test
