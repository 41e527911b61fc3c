#pragma once
// Shared ground for the League-client tests: the test root, a fake client,
// a link of our own trusting the root, and a runtime to run tasks on.
#include <boost/json/value.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/config.hpp"
#include "lcu/lcu_link.hpp"
#include "peers/fake_league_client.hpp"
#include "peers/test_certs.hpp"
#include "runtime/task.hpp"
#include "lcu/wake_channel.hpp"
#include "support/test_app.hpp"
#include "support/wait.hpp"

namespace tarnwick::testing {

// The text of a fixture under tests/fixtures/lcu/.
std::string lcu_fixture(const std::string& name);

// A configuration whose League-client root is the test root.
Config lcu_config(const test::TestCertificates& certs, const std::filesystem::path& install_dir = {});

// Ends every session with the fake client and waits until the supervisor
// holding `link` rests with no request in flight: the lockfile goes, the
// sockets close, the connection is withdrawn. Call before the runtime stops:
// a request still under way then would complete into a stopped runtime.
// Rest means asleep on the supervisor's wake channel (`wake`, or the one the
// link names) until the watcher wakes it.
void quiesce_lcu(test::FakeLeagueClient& client, const std::filesystem::path& install_dir, const LcuLink& link,
                 std::vector<std::shared_ptr<test::PeerWebSocket>>& sessions, const WakeChannel* wake = nullptr);

// Serves the signed-in player `summoner` and a client history of one ranked
// game, 7012345678 (the lcu fixture game_7012345678.json).
void serve_one_game_history(test::FakeLeagueClient& client, const std::string& summoner);

// Publishes the client's lockfile in `install_dir` and waits until the
// application's supervisor holding `link` has opened its session (kept in
// `sessions`) and reports the client connected. False on time-out.
bool connect_client(test::FakeLeagueClient& client, const std::filesystem::path& install_dir, const LcuLink& link,
                    std::vector<std::shared_ptr<test::PeerWebSocket>>& sessions);

// A link built like the application's, with the fake client's connection
// published (or none).
std::shared_ptr<LcuLink> make_link(Runtime& runtime, const Config& config,
                                   const test::FakeLeagueClient* published = nullptr);

}  // namespace tarnwick::testing
