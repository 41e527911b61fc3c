#pragma once
// The browser tests' remote control over the fake peers a launcher started:
// a plain-HTTP server on 127.0.0.1 whose routes script the fakes (League
// client answers, champion-select state, event frames, rune-page inventory,
// item-set documents,
// op.gg tool answers, the running game's statistics) and return what they
// recorded. Every body is JSON; answers are JSON.
#include <boost/json/value.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "peers/fake_league_client.hpp"
#include "peers/fake_league_client_imports.hpp"
#include "peers/fake_opgg.hpp"
#include "peers/peer_server.hpp"
#include "peers/peer_websocket.hpp"

namespace tarnwick::test {

struct ControlledPeers {
  FakeLeagueClient& client;
  FakeClientImports& imports;
  FakeLiveGame& live;
  FakeOpggMcp& opgg;
};

class PeerControl {
 public:
  explicit PeerControl(ControlledPeers peers);
  ~PeerControl();
  PeerControl(const PeerControl&) = delete;
  PeerControl& operator=(const PeerControl&) = delete;

  unsigned short port() const { return server_.port(); }

 private:
  void install_routes();
  void install_champ_select();
  // Sends one event frame to every event connection that has subscribed,
  // waiting a bounded time for the first; answers how many got it.
  std::size_t push_event(const std::string& frame);
  void collect_sessions();

  ControlledPeers peers_;
  std::mutex mutex_;
  boost::json::value champ_select_;  // the session GET answers; PATCHes of the player's spells change it
  std::vector<std::shared_ptr<PeerWebSocket>> sessions_;
  // After what its threads answer from, so it goes before them.
  PeerServer server_;
  std::atomic<bool> stopping_{false};
  std::thread collector_;
};

}  // namespace tarnwick::test
