// The supervisor and the event session against the fake League client: the
// handshake, the three subscriptions, going live, the replay, events in
// order, and finding the client again after it goes away (short injected
// waits keep the tests fast).
#include <gtest/gtest.h>

#include <boost/asio/strand.hpp>

#include <atomic>
#include <fstream>
#include <mutex>
#include <optional>

#include "core/json/json.hpp"
#include "lcu/install_dir.hpp"
#include "lcu/lcu_events.hpp"
#include "lcu/supervisor.hpp"
#include "platform/process_list.hpp"
#include "runtime/runtime.hpp"
#include "support/lcu_fixture.hpp"
#include "support/stderr_capture.hpp"

namespace tarnwick::lcu_session_test {
namespace {

using namespace std::chrono_literals;
using test::FakeLeagueClient;
using test::PeerWebSocket;
using test::TestCertificates;
using testing::wait_until;
using testing::TempDir;
using testing::TestApp;

constexpr const char* kDefault =
    R"({"connected":false,"phase":"","champSelect":null,"gameMode":"","queueId":0,"swiftplay":null,"endedGameId":0})";
constexpr const char* kLive =
    R"({"connected":true,"phase":"","champSelect":null,"gameMode":"","queueId":0,"swiftplay":null,"endedGameId":0})";

class LcuSessionTest : public ::testing::Test {
 protected:
  LcuSessionTest() {
    client.json("GET", "/lol-gameflow/v1/gameflow-phase", R"("Lobby")");
    client.json("GET", "/lol-lobby/v2/lobby", R"({"gameConfig":{"gameMode":"CLASSIC","queueId":420}})");
    client.json("GET", "/lol-gameflow/v1/session", R"({"gameData":{"gameId":0,"queue":{"id":420,"gameMode":"CLASSIC"}}})");
    client.json("GET", "/lol-champ-select/v1/session", testing::lcu_fixture("champ_select_session.json"));
    timing.settle = 20ms;
    timing.retry = 50ms;
    timing.connect_attempts = 3;
    timing.connect_pause = 10ms;
    timing.connect_pause_step = 5ms;
    timing.handshake_timeout = 2s;
    timing.idle_timeout = 5s;
  }

  void TearDown() override { testing::quiesce_lcu(client, lockfile_dir, *link, sessions, wake.get()); }

  std::shared_ptr<PeerWebSocket> next_session(FakeLeagueClient& from) {
    auto session = from.wait_for_session();
    if (session) sessions.push_back(session);
    return session;
  }
  std::shared_ptr<PeerWebSocket> next_session() { return next_session(client); }

  // The install folder is the test's own unless `find` says otherwise.
  void start(LcuInstallFinder find = {}, LcuOnConnect on_connect = {}) {
    if (!find) find = [dir = install.path()] { return dir; };
    if (!on_connect) on_connect = [this] { ++connects; };
    spawn_lcu_supervisor({lcu_notifier(app.app()), &app.app().runtime(), link, std::move(find), wake, std::move(on_connect), timing});
  }

  std::vector<std::string> statuses() {
    std::vector<std::string> out;
    for (const auto& e : app.events().events())
      if (e.name == "lcu-status") out.push_back(e.payload);
    return out;
  }
  bool saw_status(const std::string& payload) {
    return wait_until([&] { return std::ranges::count(statuses(), payload) > 0; });
  }
  std::vector<std::string> rest_paths() {
    std::vector<std::string> out;
    for (const auto& r : client.rest_requests()) out.push_back(r.method + " " + r.target);
    return out;
  }

  TestCertificates certs;
  TempDir install;
  std::filesystem::path lockfile_dir = install.path();  // where the fixture's client writes its lockfile
  FakeLeagueClient client{certs};
  TestApp app{testing::lcu_config(certs, install.path()), false};
  std::shared_ptr<LcuLink> link = testing::make_link(app.runtime(), app.app().config());
  std::shared_ptr<WakeChannel> wake = WakeChannel::create(boost::asio::make_strand(app.runtime().executor()));
  LcuTiming timing;
  std::atomic<int> connects = 0;
  std::vector<std::shared_ptr<PeerWebSocket>> sessions;
  std::optional<test::FaultyLeagueClient> faulty;  // gone only after TearDown has quieted the supervisor
};

TEST_F(LcuSessionTest, SubscribesToThreeTopicsGoesLiveAndReplays) {
  client.write_lockfile(install.path());
  start();
  auto session = next_session();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->upgrade_request().header("Authorization"), client.authorization());
  ASSERT_TRUE(session->wait_for_messages(3));
  ASSERT_TRUE(saw_status(R"({"connected":true,"phase":"Lobby","champSelect":null,"gameMode":"","queueId":0,)"
                         R"("swiftplay":null,"endedGameId":0})"));
  EXPECT_EQ(session->received(),
            (std::vector<std::string>{R"([5,"OnJsonApiEvent_lol-gameflow_v1_gameflow-phase"])",
                                      R"([5,"OnJsonApiEvent_lol-champ-select_v1_session"])",
                                      R"([5,"OnJsonApiEvent_lol-lobby_v2_lobby"])"}));
  // Live before any phase is known; the replay outside champion select reads
  // the phase and the lobby only.
  EXPECT_EQ(statuses().front(), kLive);
  ASSERT_TRUE(wait_until([&] { return rest_paths().size() >= 2; }));
  EXPECT_EQ(rest_paths(), (std::vector<std::string>{"GET /lol-gameflow/v1/gameflow-phase", "GET /lol-lobby/v2/lobby"}));
  EXPECT_EQ(connects, 1);
  EXPECT_EQ(link->connection(), parse_lockfile(client.lockfile_text()));
  // An event handled after the replay: the session has done all it does on
  // connecting by then, and sent nothing after the subscriptions.
  session->send(FakeLeagueClient::event(kPhaseTopic, "Update", "", R"("Matchmaking")"));
  ASSERT_TRUE(wait_until([&] { return link->status().phase == "Matchmaking"; }));
  EXPECT_EQ(session->received().size(), 3u);
}

// A supervisor that fails must not leave the client unseen for the rest of
// the run: it says why, lets the connection go and starts again.
TEST_F(LcuSessionTest, AFailedSupervisorIsReportedAndStartsAgain) {
  testing::StderrCapture err;
  timing.restart_pause = 30ms;
  client.write_lockfile(install.path());
  start({}, [this] {
    if (++connects == 1) throw std::runtime_error("the hand-over broke");
  });
  ASSERT_NE(next_session(), nullptr);
  ASSERT_TRUE(saw_status(kDefault)) << "the failed run's connection is withdrawn";
  EXPECT_NE(err.text().find("tarnwick: the League client supervisor ended: internal error: the hand-over broke\n"),
            std::string::npos)
      << err.text();
  ASSERT_NE(next_session(), nullptr);
  EXPECT_TRUE(wait_until([&] { return connects == 2 && link->status().connected; }));
  EXPECT_EQ(link->connection(), parse_lockfile(client.lockfile_text()));
}

TEST_F(LcuSessionTest, TheReplayStartsOnlyAfterAllThreeSubscriptionsArrived) {
  // Events the client sends between the replay's first answer and a late
  // subscription would be lost: count the frames that had arrived when the
  // replay's first request did.
  struct Seen {
    std::mutex mutex;
    std::shared_ptr<PeerWebSocket> session;
    std::optional<std::size_t> frames;
  };
  auto seen = std::make_shared<Seen>();
  client.on("GET", "/lol-gameflow/v1/gameflow-phase", [seen, &client = client](const test::RecordedRequest&) {
    std::lock_guard lock(seen->mutex);
    if (!seen->session) seen->session = client.wait_for_session(0ms);  // opened before this request
    if (seen->session && !seen->frames) seen->frames = seen->session->received().size();
    return test::Reply::json(R"("Lobby")");
  });
  client.write_lockfile(install.path());
  start();
  ASSERT_TRUE(wait_until([&] { return link->status().phase == "Lobby"; }));
  std::lock_guard lock(seen->mutex);
  ASSERT_NE(seen->session, nullptr);
  sessions.push_back(seen->session);
  EXPECT_EQ(seen->frames, 3u);
}

TEST_F(LcuSessionTest, ReplaysChampionSelectInOrder) {
  client.json("GET", "/lol-gameflow/v1/gameflow-phase", R"("ChampSelect")");
  client.write_lockfile(install.path());
  start();
  ASSERT_TRUE(wait_until([&] { return link->status().champSelect.has_value(); }));
  ASSERT_TRUE(wait_until([&] { return rest_paths().size() == 4; }));
  EXPECT_EQ(rest_paths(), (std::vector<std::string>{"GET /lol-gameflow/v1/gameflow-phase", "GET /lol-gameflow/v1/session",
                                                    "GET /lol-champ-select/v1/session", "GET /lol-lobby/v2/lobby"}));
  auto s = statuses();
  ASSERT_EQ(s.size(), 4u);  // live, phase, queue, champion select; the lobby is no Swiftplay lobby
  EXPECT_EQ(s[0], kLive);
  EXPECT_EQ(s[2], R"({"connected":true,"phase":"ChampSelect","champSelect":null,"gameMode":"CLASSIC","queueId":420,)"
                  R"("swiftplay":null,"endedGameId":0})");
  EXPECT_EQ(s[3], R"({"connected":true,"phase":"ChampSelect","champSelect":)" +
                      testing::lcu_fixture("champ_select_status.json") +
                      R"(,"gameMode":"CLASSIC","queueId":420,"swiftplay":null,"endedGameId":0})");
}

TEST_F(LcuSessionTest, EventsChangeTheStateInArrivalOrder) {
  client.write_lockfile(install.path());
  start();
  auto session = next_session();
  ASSERT_NE(session, nullptr);
  // The Lobby status must be among the recorded events before counting from
  // here: the state changes a moment before its event is recorded.
  ASSERT_TRUE(wait_until([&] {
    auto s = statuses();
    return !s.empty() && json::read_strict(s.back()).value().at("phase") == "Lobby";
  }));
  client.json("GET", "/lol-gameflow/v1/session",
              R"({"gameData":{"gameId":6543210987,"queue":{"id":420,"gameMode":"CLASSIC"}}})");
  auto base = statuses().size();
  auto event = [&](std::string_view topic, std::string_view type, std::string_view uri, std::string_view data) {
    session->send(FakeLeagueClient::event(topic, type, uri, data));
  };
  // Skipped: not JSON, not an array, too short, a topic that is no string, another topic.
  for (const char* junk : {"hello", R"({"a":1})", R"([8,"x"])", R"([8,5,{}])", R"([8,"OnJsonApiEvent_x",{}])"})
    session->send(junk);
  event(kPhaseTopic, "Update", "/lol-gameflow/v1/gameflow-phase", R"("ChampSelect")");
  event(kChampSelectTopic, "Update", "/lol-champ-select/v1/session", testing::lcu_fixture("champ_select_session.json"));
  event(kLobbyTopic, "Update", "/lol-lobby/v2/lobby", testing::lcu_fixture("swiftplay_lobby.json"));
  event(kLobbyTopic, "Update", "/lol-lobby/v2/lobby/members", R"({"gameConfig":{"queueId":420}})");
  event(kChampSelectTopic, "Delete", "/lol-champ-select/v1/session", "null");
  event(kChampSelectTopic, "Delete", "/lol-champ-select/v1/session", "null");  // emitted again
  event(kPhaseTopic, "Update", "/lol-gameflow/v1/gameflow-phase", R"("EndOfGame")");
  event(kLobbyTopic, "Delete", "/lol-lobby/v2/lobby", "null");
  event(kPhaseTopic, "Update", "/lol-gameflow/v1/gameflow-phase", "42");

  ASSERT_TRUE(wait_until([&] { return link->status().phase == "None"; }));
  auto s = statuses();
  s.erase(s.begin(), s.begin() + static_cast<long>(base));
  std::vector<std::string> phases;
  for (const auto& payload : s) {
    auto v = json::read_strict(payload).value();
    phases.push_back(std::string(v.at("phase").as_string()) + (v.at("champSelect").is_null() ? "" : "+cs") +
                     (v.at("swiftplay").is_null() ? "" : "+swift") + "/" + std::to_string(v.at("queueId").as_int64()) +
                     "/" + std::to_string(v.at("endedGameId").as_int64()));
  }
  EXPECT_EQ(phases, (std::vector<std::string>{
                        "ChampSelect/0/0",             // the phase
                        "ChampSelect/420/0",           // the gameflow session read on entering
                        "ChampSelect+cs/420/0",        // the champ-select event
                        "ChampSelect+cs+swift/420/0",  // the Swiftplay lobby; the sub-path event is skipped
                        "ChampSelect+swift/420/0",     // Delete
                        "ChampSelect+swift/420/0",     // Delete again
                        "EndOfGame/420/0",             // the phase clears the lobby
                        "EndOfGame/420/6543210987",    // the ended game's id
                        "None/420/6543210987",         // a phase that is no string; the lobby Delete emits nothing
                    }));
}

TEST_F(LcuSessionTest, EndOfGameTakesOnlyAPositiveIntegerGameId) {
  client.write_lockfile(install.path());
  start();
  auto session = next_session();
  ASSERT_NE(session, nullptr);
  ASSERT_TRUE(wait_until([&] { return link->status().phase == "Lobby"; }));
  for (const char* id : {"0", "-5", "1.5", "null"}) {
    client.json("GET", "/lol-gameflow/v1/session", std::string(R"({"gameData":{"gameId":)") + id + "}}");
    session->send(FakeLeagueClient::event(kPhaseTopic, "Update", "", R"("EndOfGame")"));
    session->send(FakeLeagueClient::event(kPhaseTopic, "Update", "", R"("Lobby")"));
  }
  session->send(FakeLeagueClient::event(kPhaseTopic, "Update", "", R"("Done")"));
  ASSERT_TRUE(wait_until([&] { return link->status().phase == "Done"; }));
  EXPECT_EQ(link->status().endedGameId, 0);
}

TEST_F(LcuSessionTest, WithoutALockfileNothingHappensUntilOneAppears) {
  start();
  ASSERT_TRUE(wait_until([&] { return wake->waiting() == WakeChannel::Waiting::Forever; }));  // asleep on the watcher
  EXPECT_TRUE(statuses().empty());
  EXPECT_TRUE(client.server().requests().empty());
  client.write_lockfile(install.path());  // the watcher on the folder wakes the supervisor
  ASSERT_TRUE(saw_status(kLive));
}

TEST_F(LcuSessionTest, ReconnectsAfterTheEventSocketDrops) {
  client.write_lockfile(install.path());
  start();
  auto first = next_session();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(wait_until([&] { return link->status().phase == "Lobby"; }));
  first->close();
  ASSERT_TRUE(saw_status(kDefault));
  auto second = next_session();
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(wait_until([&] { return connects == 2 && link->connection().has_value(); }));
  auto s = statuses();
  EXPECT_EQ(std::ranges::count(s, kLive), 2);
}

TEST_F(LcuSessionTest, AHalfOpenEventSocketEndsTheSessionAndTheClientIsFoundAgain) {
  timing.idle_timeout = 300ms;
  faulty.emplace(certs);
  faulty->write_lockfile(install.path());
  start();
  ASSERT_TRUE(saw_status(kLive));
  // The peer answers no ping: the session ends, the state goes back to its
  // default, and the same lockfile is tried again.
  ASSERT_TRUE(saw_status(kDefault));
  EXPECT_TRUE(wait_until([&] { return faulty->accepted() >= 2; }));
  auto s = statuses();
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(s[0], kLive);
  EXPECT_EQ(s[1], kDefault);  // the replay's cut-off answers changed nothing
}

TEST_F(LcuSessionTest, TriesAgainAfterTheConnectAttemptsRunOut) {
  timing.idle_timeout = 300ms;
  faulty.emplace(certs, /*refuse_upgrades=*/timing.connect_attempts);
  faulty->write_lockfile(install.path());
  start();
  ASSERT_TRUE(saw_status(kLive));
  EXPECT_EQ(faulty->refused(), timing.connect_attempts);
  auto s = statuses();
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(s[0], kDefault);  // the first session never went live
  EXPECT_EQ(s[1], kLive);
}

TEST_F(LcuSessionTest, ANewLockfileEndsARoundOfRefusedAttemptsAtOnce) {
  timing.connect_attempts = 8;
  timing.connect_pause = 60s;  // a round that would outlast the test
  faulty.emplace(certs, /*refuse_upgrades=*/1000);
  faulty->write_lockfile(install.path());
  start();
  ASSERT_TRUE(wait_until([&] { return faulty->refused() >= 1; }));
  // The client restarts with new credentials while we pause after a refusal.
  client.write_lockfile(install.path());
  ASSERT_TRUE(saw_status(kLive));
  EXPECT_EQ(link->connection(), parse_lockfile(client.lockfile_text()));
  EXPECT_EQ(faulty->refused(), 1);
  EXPECT_EQ(statuses().front(), kDefault);  // the abandoned round, then the new client
}

TEST_F(LcuSessionTest, AClientStartedLaterInAnotherWinePrefixIsFound) {
  namespace stdfs = std::filesystem;
  auto write = [](const stdfs::path& path, const std::string& bytes) {
    stdfs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  };
  timing.rediscover = 20ms;
  TempDir world;
  InstallDirSources sources;
  sources.proc_root = world.path() / "proc";
  sources.uid = platform::current_user_id();
  sources.wine_prefix = world.path() / "own-prefix";  // nothing installed here
  stdfs::create_directories(sources.proc_root);
  auto lookups = std::make_shared<std::atomic<int>>(0);
  start([sources, lookups] {
    ++*lookups;
    return find_league_install_dir(sources);
  });
  // Nothing to watch: the supervisor keeps looking.
  ASSERT_TRUE(wait_until([&] { return *lookups >= 3; }));
  EXPECT_TRUE(statuses().empty());

  // The client starts in a Wine prefix of its own and writes its lockfile.
  const stdfs::path prefix = world.path() / "client-prefix";
  lockfile_dir = prefix / "drive_c" / "Riot Games" / "League of Legends";
  stdfs::create_directories(lockfile_dir);
  client.write_lockfile(lockfile_dir);
  write(sources.proc_root / "4242" / "environ", "WINEPREFIX=" + prefix.string() + std::string(1, '\0'));
  write(sources.proc_root / "4242" / "cmdline",
        "C:\\Riot Games\\League of Legends\\LeagueClientUx.exe" + std::string(1, '\0'));
  auto first = next_session();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(wait_until([&] { return link->connection() == parse_lockfile(client.lockfile_text()); }));
  const int found_after = *lookups;

  // The client exits and starts again in the same folder: the watcher now on
  // that folder finds it; the process list is not read again meanwhile.
  stdfs::remove(lockfile_dir / "lockfile");
  first->close();
  ASSERT_TRUE(saw_status(kDefault));
  // Asleep on the watcher of that folder: no timed rediscovery any more.
  ASSERT_TRUE(wait_until([&] { return wake->waiting() == WakeChannel::Waiting::Forever; }));
  FakeLeagueClient restarted(certs, "n3w-Pass");
  restarted.write_lockfile(lockfile_dir);
  auto second = next_session(restarted);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(wait_until([&] { return link->connection() == parse_lockfile(restarted.lockfile_text()); }));
  EXPECT_EQ(*lookups, found_after);
}

TEST_F(LcuSessionTest, FollowsTheLockfileToANewClient) {
  client.write_lockfile(install.path());
  start();
  auto first = next_session();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(wait_until([&] { return connects == 1; }));

  // The client restarts: new port, new password, the old socket closes.
  FakeLeagueClient restarted(certs, "n3w-Pass");
  restarted.json("GET", "/lol-gameflow/v1/gameflow-phase", R"("None")");
  restarted.write_lockfile(install.path());
  first->close();
  auto second = next_session(restarted);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->upgrade_request().header("Authorization"), restarted.authorization());
  ASSERT_TRUE(wait_until([&] { return link->connection() == parse_lockfile(restarted.lockfile_text()); }));
  ASSERT_TRUE(wait_until([&] { return link->status().phase == "None"; }));
}

TEST_F(LcuSessionTest, AClientThatCannotBeVerifiedIsNeverReached) {
  TestCertificates other("Untrusted Root");
  link = testing::make_link(app.runtime(), testing::lcu_config(other));
  client.write_lockfile(install.path());
  start();
  ASSERT_TRUE(saw_status(kDefault));  // after the connect attempts ran out
  EXPECT_FALSE(link->connection());
  EXPECT_EQ(connects, 0);
  EXPECT_EQ(client.wait_for_session(50ms), nullptr);
  EXPECT_TRUE(client.server().requests().empty());
}

}  // namespace
}  // namespace tarnwick::lcu_session_test
