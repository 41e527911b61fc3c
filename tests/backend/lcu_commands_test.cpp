// The League-client commands through the real set-up and dispatcher: set-up
// finds the fake client through the install folder and its supervisor
// follows it, as in the running program.
#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "json/json.hpp"
#include "lcu/lcu_events.hpp"
#include "support/lcu_fixture.hpp"

namespace tarnwick {
namespace {

using test::FakeLeagueClient;
using test::FakeLiveGame;
using test::Reply;
using test::TestCertificates;
using testing::eventually;
using testing::TempDir;
using testing::TestApp;

Config app_config(const TestCertificates& certs, const TempDir& install, const FakeLiveGame& game) {
  Config config = testing::lcu_config(certs, install.path());
  config.liveClientBase = game.base_url();
  return config;
}

class LcuCommandsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (app) testing::quiesce_lcu(client, install.path(), *app->state()->lcu, sessions);
  }

  TestCertificates certs;
  TempDir install;
  FakeLeagueClient client{certs};
  FakeLiveGame game{certs};
  std::unique_ptr<TestApp> app;
  std::vector<std::shared_ptr<test::PeerWebSocket>> sessions;
};

TEST_F(LcuCommandsTest, SetUpFollowsTheClientAndLcuStatusAnswersItsState) {
  client.json("GET", "/lol-gameflow/v1/gameflow-phase", R"("Lobby")");
  app = std::make_unique<TestApp>(app_config(certs, install, game));
  EXPECT_EQ(*app->call("lcu_status"),
            R"({"connected":false,"phase":"","champSelect":null,"gameMode":"","queueId":0,"swiftplay":null,"endedGameId":0})");

  client.write_lockfile(install.path());  // the install folder's watcher wakes the supervisor
  auto session = client.wait_for_session();
  ASSERT_NE(session, nullptr);
  sessions.push_back(session);
  ASSERT_TRUE(eventually([&] { return app->call("lcu_status")->starts_with(R"({"connected":true,"phase":"Lobby")"); }));
  session->send(FakeLeagueClient::event(kPhaseTopic, "Update", "/lol-gameflow/v1/gameflow-phase", R"("ChampSelect")"));
  ASSERT_TRUE(eventually([&] { return app->state()->lcu->status().phase == "ChampSelect"; }));
  auto events = app->events().events();
  EXPECT_TRUE(std::ranges::all_of(events, [](const auto& e) { return e.name == "lcu-status"; }));
  EXPECT_EQ(json::read_strict(events.back().payload).value().at("phase"), "ChampSelect");
}

TEST_F(LcuCommandsTest, SpellsNeedExactlyTwoIdsAndTheStaticData) {
  Config config = app_config(certs, install, game);
  config.dataDragonBase = "http://127.0.0.1:1";  // nothing listens: no static data
  app = std::make_unique<TestApp>(config);
  EXPECT_EQ(app->call("apply_champ_select_spells", {{"spells", {4, 14}}}).error(), "Could not reach Data Dragon");
  EXPECT_EQ(app->call("apply_champ_select_spells", {{"spells", {4, 14, 12}}}).error(),
            "invalid args `spells` for command `apply_champ_select_spells`: expected an array of 2 integers, got 3");
  EXPECT_EQ(app->call("apply_champ_select_spells", {{"spells", {4, 1.5}}}).error(),
            "invalid args `spells` for command `apply_champ_select_spells`: element 1: expected a 64-bit integer, got 1.5");
}

TEST_F(LcuCommandsTest, LiveStatsReadTheConfiguredGame) {
  game.answer(Reply::json(testing::lcu_fixture("allgamedata.json")));
  app = std::make_unique<TestApp>(app_config(certs, install, game));
  auto answer = app->call("get_live_stats");
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_TRUE(answer->starts_with(R"({"gameTime":912.25,"gameMode":"CLASSIC","myRiotId":"Me#1234")")) << *answer;
  game.answer(Reply::json("{}", 503));
  EXPECT_EQ(app->call("get_live_stats").error(), "Game data not ready");
}

}  // namespace
}  // namespace tarnwick
