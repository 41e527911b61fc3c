#pragma once
// A fake League client on 127.0.0.1: HTTPS with a certificate from the test
// root, REST answers only for requests carrying the lockfile's Basic
// credentials (others get 401), and the event WebSocket at "/" that records
// the subscription frames and pushes events the test writes.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "peers/peer_server.hpp"
#include "peers/peer_websocket.hpp"
#include "peers/test_certs.hpp"

namespace tarnwick::test {

class FakeLeagueClient {
 public:
  explicit FakeLeagueClient(const TestCertificates& certs, std::string password = "Qx7-pAss_w0rd");

  unsigned short port() const { return server_.port(); }
  const std::string& password() const { return password_; }
  // The header value every request must carry: "Basic " + base64("riot:" + password).
  std::string authorization() const;

  // "LeagueClient:4242:{port}:{password}:https", as the client writes it.
  std::string lockfile_text() const;
  void write_lockfile(const std::filesystem::path& install_dir) const;

  // Scripted REST answers (newest first), behind the Basic-auth check.
  void on(std::string method, std::string path, Reply reply);
  void on(std::string method, std::string path, Responder responder);
  void on(RequestMatcher matcher, Responder responder);
  void json(std::string method, std::string path, std::string body, unsigned status = 200);

  // REST requests only (the WebSocket upgrades are left out).
  std::vector<RecordedRequest> rest_requests() const;
  void clear_requests() { server_.clear_requests(); }
  PeerServer& server() { return server_; }

  // The next event connection, or null on time-out.
  std::shared_ptr<PeerWebSocket> wait_for_session(std::chrono::milliseconds timeout = std::chrono::seconds(5));

  // One event frame: [8, topic, {"data": data, "eventType": type, "uri": uri}].
  static std::string event(std::string_view topic, std::string_view type, std::string_view uri,
                           std::string_view data_json);

 private:
  std::string password_;
  // Last, so it goes first: its threads answer from the members above.
  PeerServer server_;
};

// A League client that fails below the protocol, for what the fake above
// cannot show. Every REST answer promises a longer body than it sends and
// hangs up. The first `refuse_upgrades` upgrades of the event socket get 403;
// later ones are accepted, read the subscriptions and then fall silent, with
// the connection left open and pings unanswered (a half-open peer).
class FaultyLeagueClient {
 public:
  explicit FaultyLeagueClient(const TestCertificates& certs, int refuse_upgrades = 0);

  unsigned short port() const { return server_.port(); }
  std::string lockfile_text() const;
  void write_lockfile(const std::filesystem::path& install_dir) const;

  int refused() const { return server_.refused_websockets(); }
  int accepted() const { return server_.accepted_websockets(); }
  int rest_answers() const;

 private:
  PeerServer server_;
};

// The running game's Live Client Data API: HTTPS with the test root.
class FakeLiveGame {
 public:
  explicit FakeLiveGame(const TestCertificates& certs) : server_(certs) {}
  std::string base_url() const { return server_.base_url(); }
  void answer(Reply reply) { server_.on("GET", "/liveclientdata/allgamedata", std::move(reply)); }
  std::vector<RecordedRequest> requests() const { return server_.requests(); }

 private:
  PeerServer server_;
};

}  // namespace tarnwick::test
