/*
 * Helpers that bring a fake League client up and down around the application's link, and load lcu
 * fixtures. connect_client writes a lockfile, then waits for a session and for the connected
 * status. quiesce_lcu undoes this: it deletes the lockfile, closes every session it has seen, and
 * waits until the supervisor sleeps with no time limit. Both take the same sessions vector, so
 * quiesce also closes the sessions that connect opened. lcu_config starts from the hermetic
 * configuration, so only the League root and the install folder point anywhere real.
 */
#include "support/lcu_fixture.hpp"

#include <stdexcept>

#include "fs/files.hpp"
#include "runtime/runtime.hpp"
#include "support/wait.hpp"

namespace tarnwick::testing {

void quiesce_lcu(test::FakeLeagueClient& client, const std::filesystem::path& install_dir, const LcuLink& link,
                 std::vector<std::shared_ptr<test::PeerWebSocket>>& sessions, const WakeChannel* wake) {
  std::error_code ec;
  // The error_code overload means a lockfile that is already gone does not throw.
  std::filesystem::remove(install_dir / "lockfile", ec);
  auto close_sessions = [&] {
    bool found = false;
    // A zero wait takes only the sessions already opened and never blocks.
    while (auto session = client.wait_for_session(std::chrono::milliseconds(0))) {
      sessions.push_back(session);
      found = true;
    }
    for (auto& session : sessions) session->close();
    // True when a new session turned up on this pass, which means the supervisor was still
    // connecting.
    return found;
  };
  auto owned = link.supervisor_wake();
  // The caller's channel wins; otherwise the link's channel is used, and `owned` keeps it alive
  // for the whole wait.
  if (!wake) wake = owned.get();
  if (!wake) {
    close_sessions();  // nothing of ours opens another
    return;
  }
  // Asleep without a limit only after reading no lockfile, outside any
  // session; nothing opens again until the watcher wakes it.
  wait_until(
      [&] {
        // Closing comes before the check, so a session opened between passes gets closed and holds
        // the loop back one more pass.
        bool found = close_sessions();
        return !found && !link.connection() && !link.status().connected &&
               wake->waiting() == WakeChannel::Waiting::Forever;
      },
      std::chrono::seconds(10));
}

void serve_one_game_history(test::FakeLeagueClient& client, const std::string& summoner) {
  client.json("GET", "/lol-summoner/v1/current-summoner", summoner);
  client.json("GET", "/lol-match-history/v1/products/lol/current-summoner/matches",
              R"({"games":{"games":[{"gameId":7012345678,"queueId":420,"platformId":"EUW1"}]}})");
  client.json("GET", "/lol-match-history/v1/games/7012345678", lcu_fixture("game_7012345678.json"));
}

bool connect_client(test::FakeLeagueClient& client, const std::filesystem::path& install_dir, const LcuLink& link,
                    std::vector<std::shared_ptr<test::PeerWebSocket>>& sessions) {
  client.write_lockfile(install_dir);
  auto session = client.wait_for_session();
  if (!session) return false;
  sessions.push_back(session);
  // Uses wait_until's default limit; a session that opens but is never reported connected still
  // gives false.
  return wait_until([&] { return link.status().connected; });
}

std::string lcu_fixture(const std::string& name) {
  auto text = fs::read_file(std::filesystem::path(TARNWICK_FIXTURES) / "lcu" / name);
  // A missing or unreadable fixture throws with the read error instead of returning empty text.
  if (!text) throw std::runtime_error(text.error());
  return *text;
}

Config lcu_config(const test::TestCertificates& certs, const std::filesystem::path& install_dir) {
  Config config = hermetic_config();
  config.leagueRootCertFile = certs.root_file().string();
  config.leagueInstallDir = install_dir.string();
  return config;
}

std::shared_ptr<LcuLink> make_link(Runtime& runtime, const Config& config, const test::FakeLeagueClient* published) {
  auto link = LcuLink::create(runtime.executor(), config.leagueRootCertFile);
  if (!link) throw std::runtime_error(link.error());
  // Without `published` the link starts with no connection.
  if (published) (*link)->set_connection(parse_lockfile(published->lockfile_text()));
  return *link;
}

}  // namespace tarnwick::testing
