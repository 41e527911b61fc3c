#pragma once
// The base of every fake peer: an HTTP(S) server on 127.0.0.1 with a
// system-chosen port, running on threads of its own. It records every
// request and answers from a script of routes; unmatched requests get 404.
// Destroying it stops it.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::test {

class TestCertificates;
class PeerWebSocket;

using PeerHeaders = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
  std::string method;
  std::string target;  // as sent, query included
  PeerHeaders headers;
  std::string body;

  std::string_view path() const;  // the target without its query
  std::optional<std::string> header(std::string_view name) const;  // ignores ASCII case
};

struct Reply {
  unsigned status = 200;
  PeerHeaders headers;
  std::string body;
  std::chrono::milliseconds delay{0};  // wait this long before answering
  bool gzip = false;                   // send the body gzip-encoded
  bool drop = false;                   // close the connection instead of answering
  bool cut_off = false;                // send the head and half the body, then close

  static Reply text(std::string body, unsigned status = 200);
  static Reply json(std::string body, unsigned status = 200);
  static Reply dropped();
};

using RequestMatcher = std::function<bool(const RecordedRequest&)>;
// Runs on a server thread, possibly several at once.
using Responder = std::function<Reply(const RecordedRequest&)>;

// The usual route: one method on one path (the target without its query).
RequestMatcher method_and_path(std::string method, std::string path);
// A responder that gives the same answer every time.
Responder always(Reply reply);

class PeerServer {
 public:
  PeerServer();                                        // plain HTTP
  explicit PeerServer(const TestCertificates& certs);  // HTTPS with the certificates' leaf
  ~PeerServer();
  PeerServer(const PeerServer&) = delete;
  PeerServer& operator=(const PeerServer&) = delete;

  unsigned short port() const;
  std::string base_url() const;  // "http://127.0.0.1:PORT" or "https://..."

  // Routes are tried newest first, so a test can override a default. `path`
  // is compared with the target without its query.
  void on(std::string method, std::string path, Reply reply);
  void on(std::string method, std::string path, Responder responder);
  void on(RequestMatcher matcher, Responder responder);
  void clear_routes();

  std::vector<RecordedRequest> requests() const;
  // Waits until at least `count` requests are recorded (since the last clear).
  bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  void clear_requests();

  // WebSocket upgrade requests to `path` are accepted (and recorded);
  // the test then talks to each connection through a PeerWebSocket.
  void accept_websockets(std::string path);
  // The next accepted connection not yet handed out, or null on time-out.
  std::shared_ptr<PeerWebSocket> wait_for_websocket(std::chrono::milliseconds timeout = std::chrono::seconds(5));

  // A peer failing below the protocol: the first `refuse_upgrades` upgrades
  // get 403, and an accepted connection reads `fall_silent_after` messages,
  // then reads nothing more (pings go unanswered) and stays open: a half-open peer.
  struct WebSocketFaults {
    int refuse_upgrades = 0;
    std::optional<std::size_t> fall_silent_after;
  };
  void set_websocket_faults(WebSocketFaults faults);
  int refused_websockets() const;
  int accepted_websockets() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarnwick::test
