// The League-client commands through the real set-up and dispatcher: set-up
// finds the fake client through the install folder and its supervisor
// follows it, as in the running program.
#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "core/json/json.hpp"
#include "lcu/lcu_events.hpp"
#include "lcu/lcu_timing.hpp"
#include "peers/fake_ddragon.hpp"
#include "support/lcu_fixture.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::lcu_commands_test {
namespace {

using test::FakeLeagueClient;
using test::FakeLiveGame;
using test::Reply;
using test::TestCertificates;
using testing::wait_until;
using testing::TempDir;
using testing::TestApp;

// Points the set-up at the fake client's certificates and install folder, and the live-game
// address at the fake game.
Config app_config(const TestCertificates& certs, const TempDir& install, const FakeLiveGame& game) {
  Config config = testing::lcu_config(certs, install.path());
  config.liveClientBase = game.base_url();
  return config;
}

class LcuCommandsTest : public ::testing::Test {
 protected:
  // TearDown runs before the members are destroyed, so the app, the client and the recorded
  // sessions are still alive when quiesce_lcu runs.
  void TearDown() override {
    if (app) testing::quiesce_lcu(client, league_dir, *app->state()->lcu, sessions);
  }

  // Set-up runs; the supervisor finds the client, which goes live.
  void start_connected(const Config& config) {
    // The lockfile is written before the app starts, so set-up can find the client without waiting
    // on the folder watcher.
    client.write_lockfile(league_dir);
    app = std::make_unique<TestApp>(config);
    auto session = client.wait_for_session();
    ASSERT_NE(session, nullptr);
    sessions.push_back(session);
    // Connecting is asynchronous, so the test waits until the connection shows in the app state.
    ASSERT_TRUE(wait_until([&] { return app->state()->lcu->connection().has_value(); }));
  }

  TestCertificates certs;
  TempDir install;
  // This initialiser reads install, so install must stay declared above it.
  std::filesystem::path league_dir = install.path();
  // The fake client and game are built from certs, declared above them. app is declared after
  // them, so it is destroyed before them.
  FakeLeagueClient client{certs};
  FakeLiveGame game{certs};
  std::unique_ptr<TestApp> app;
  std::vector<std::shared_ptr<test::PeerWebSocket>> sessions;
};

TEST_F(LcuCommandsTest, SetUpFollowsTheClientAndLcuStatusAnswersItsState) {
  client.json("GET", "/lol-gameflow/v1/gameflow-phase", R"("Lobby")");
  app = std::make_unique<TestApp>(app_config(certs, install, game));
  // Before any lockfile exists, the status is disconnected with empty or zero fields.
  EXPECT_EQ(*app->call("lcu_status"),
            R"({"connected":false,"phase":"","champSelect":null,"gameMode":"","queueId":0,"swiftplay":null,"endedGameId":0})");

  client.write_lockfile(install.path());  // the install folder's watcher wakes the supervisor
  auto session = client.wait_for_session();
  ASSERT_NE(session, nullptr);
  sessions.push_back(session);
  // Only the prefix is matched, because the rest of the status fills in as the client is read.
  ASSERT_TRUE(wait_until([&] { return app->call("lcu_status")->starts_with(R"({"connected":true,"phase":"Lobby")"); }));
  // A pushed phase update must reach the status without any new request.
  session->send(FakeLeagueClient::event(kPhaseTopic, "Update", "/lol-gameflow/v1/gameflow-phase", R"("ChampSelect")"));
  ASSERT_TRUE(wait_until([&] { return app->state()->lcu->status().phase == "ChampSelect"; }));
  auto events = app->events().events();
  // Every event emitted along the way is an lcu-status event, and the last one carries the pushed
  // phase.
  EXPECT_TRUE(std::ranges::all_of(events, [](const auto& e) { return e.name == "lcu-status"; }));
  EXPECT_EQ(json::read_strict(events.back().payload).value().at("phase"), "ChampSelect");
}

// The configured folder does not exist at start. Only periodic rediscovery can find the client
// once the folder appears.
TEST_F(LcuCommandsTest, AClientInAFolderMadeAfterStartIsFound) {
  client.json("GET", "/lol-gameflow/v1/gameflow-phase", R"("Lobby")");
  league_dir = install.path() / "League of Legends";
  Config config = app_config(certs, install, game);
  config.leagueInstallDir = league_dir.string();
  app = std::make_unique<TestApp>(config);  // nothing to watch yet
  std::filesystem::create_directory(league_dir);
  client.write_lockfile(league_dir);
  // Found at the next look for the folder, one rediscovery period (5 s) on.
  auto session = client.wait_for_session(LcuTiming{}.rediscover + std::chrono::seconds(10));
  ASSERT_NE(session, nullptr);
  sessions.push_back(session);
  EXPECT_TRUE(wait_until([&] { return app->call("lcu_status")->starts_with(R"({"connected":true,"phase":"Lobby")"); }));
}

// The spells are checked against the static data for version 14.23.1 before the client is touched.
// Then they are patched in the player's slot order, and the session is read again afterwards.
TEST_F(LcuCommandsTest, SpellsAreCheckedAgainstTheStaticDataThenSetInTheClient) {
  test::FakeDataDragon ddragon;
  ddragon.versions(R"(["14.23.1"])");
  ddragon.data_files("14.23.1");
  client.json("GET", "/lol-gameflow/v1/gameflow-phase", R"("ChampSelect")");
  client.json("GET", "/lol-champ-select/v1/session",
              R"({"localPlayerCellId":3,"myTeam":[{"cellId":3,"spell1Id":4,"spell2Id":14}]})");
  client.json("PATCH", "/lol-champ-select/v1/session/my-selection", "", 204);
  Config config = app_config(certs, install, game);
  config.dataDragonBase = ddragon.base_url();
  ASSERT_NO_FATAL_FAILURE(start_connected(config));
  // Let the replay and the identity hand-over (which finds no player) finish.
  auto asked = [&](std::string_view path) {
    return std::ranges::any_of(client.rest_requests(), [&](const auto& r) { return r.target == path; });
  };
  // The start-up requests must finish before the list is cleared, or they would mix into the
  // requests checked below.
  ASSERT_TRUE(wait_until([&] { return asked("/lol-lobby/v2/lobby") && asked("/lol-summoner/v1/current-summoner"); }));
  client.clear_requests();

  // Teleport (12) is not in this version's spells: refused before the client is asked.
  EXPECT_EQ(app->call("apply_champ_select_spells", {{"spells", {14, 12}}}).error(), "Unknown summoner spells.");
  EXPECT_TRUE(client.rest_requests().empty());

  // Flash stays first, where the player holds it.
  auto answer = app->call("apply_champ_select_spells", {{"spells", {14, 4}}});
  ASSERT_TRUE(answer) << answer.error();
  // The player already holds 4 in the first slot, so the requested [14,4] is sent and answered as
  // [4,14].
  EXPECT_EQ(*answer, "[4,14]");
  std::vector<std::string> sent;
  // GET requests have an empty body, which is why those expected strings end in a space.
  for (const auto& r : client.rest_requests()) sent.push_back(r.method + " " + r.target + " " + r.body);
  EXPECT_EQ(sent, (std::vector<std::string>{"GET /lol-gameflow/v1/gameflow-phase ", "GET /lol-champ-select/v1/session ",
                                            R"(PATCH /lol-champ-select/v1/session/my-selection {"spell1Id":4,"spell2Id":14})",
                                            "GET /lol-champ-select/v1/session "}));
}

// The count and the element type are checked while the arguments are parsed. A well-formed pair
// fails only because the static data at port 1 cannot be reached.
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
  // The answer is built from the fixture file the fake game serves. Only its prefix is checked
  // here.
  EXPECT_TRUE(answer->starts_with(R"({"gameTime":912.25,"gameMode":"CLASSIC","myRiotId":"Me#1234")")) << *answer;
  game.answer(Reply::json("{}", 503));
  // Any 503 from the live game is reported as data not ready.
  EXPECT_EQ(app->call("get_live_stats").error(), "Game data not ready");
}

// Each new connection hands the client's player over as the identity.
TEST(LcuIdentityHandOver, ANewConnectionAdoptsTheClientsPlayer) {
  TestCertificates certs;
  TempDir install;
  FakeLeagueClient client{certs};
  client.json("GET", "/lol-gameflow/v1/gameflow-phase", R"("None")");
  client.json("GET", "/lol-summoner/v1/current-summoner", R"({"gameName":"Client","tagLine":"NA1","puuid":"lcu-p"})");
  client.json("GET", "/riotclient/region-locale", R"({"region":"NA","locale":"en_US"})");
  std::vector<std::shared_ptr<test::PeerWebSocket>> sessions;
  testing::ServiceFixture f(true, [&](test::FakeService& service, Config& config) {
    service.account("americas", "Client", "NA1", "puuid-c");
    config.leagueRootCertFile = certs.root_file().string();
    config.leagueInstallDir = install.path().string();
  });
  // The guard's destructor runs quiesce_lcu on every exit, including an early return from a failed
  // ASSERT. It is declared after client and sessions, so it runs before they are destroyed.
  struct Quiesce {
    std::function<void()> run;
    ~Quiesce() { run(); }
  } quiesce{[&] { testing::quiesce_lcu(client, install.path(), *f.state().lcu, sessions); }};

  // Written once the session token is in place, so the lookup can be made.
  client.write_lockfile(install.path());
  // The settings-changed event marks the end of the hand-over.
  ASSERT_TRUE(wait_until([&] { return !f.events("settings-changed").empty(); }));
  auto settings = f.state().settings->copy();
  EXPECT_EQ(settings.gameName, "Client");
  EXPECT_EQ(settings.platform, "na1");
  // The stored puuid comes from the account lookup, not the client's "lcu-p". The platform is
  // derived from the client's region.
  EXPECT_EQ(settings.puuid, "puuid-c");
}

}  // namespace
}  // namespace tarnwick::lcu_commands_test
