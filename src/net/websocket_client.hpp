#pragma once
// A WebSocket client over TLS (wss) for peers on the loopback address: the
// certificate is verified against one given root, pings are answered, and an
// idle connection is probed with pings and dropped when the peer stays
// silent, so a half-open connection cannot hang its reader.
#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "net/http_client.hpp"
#include "core/result.hpp"

namespace tarnwick::net {

struct WebSocketOptions {
  std::string host = "127.0.0.1";
  unsigned short port = 0;
  std::string target = "/";
  Headers headers;  // added to the opening handshake
  // PEM file of the only root to trust; required.
  std::string ca_file;
  // Only for host 127.0.0.1 may the name check be relaxed; the chain is
  // always verified.
  bool verify_host = true;
  std::chrono::milliseconds handshake_timeout{10000};  // TCP, TLS and upgrade, each
  // Silence this long ends the connection; a ping goes out after half of it.
  std::chrono::milliseconds idle_timeout{60000};
  std::size_t max_message = 16u << 20;
};

struct WebSocketMessage {
  bool text = true;
  std::string data;
};

class WebSocketClient {
 public:
  // thread: runtime. Runs on the awaiting task's executor, which must not run
  // two handlers of this connection at once (a strand, or one thread).
  static boost::asio::awaitable<Result<std::unique_ptr<WebSocketClient>>> connect(WebSocketOptions options);
  virtual ~WebSocketClient() = default;

  virtual boost::asio::awaitable<Result<void>> send_text(std::string text) = 0;
  // The next text or binary message; an error once the connection has ended
  // (closed by the peer, a read error, or the idle time-out).
  virtual boost::asio::awaitable<Result<WebSocketMessage>> read() = 0;
};

}  // namespace tarnwick::net
