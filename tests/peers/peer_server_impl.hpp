#pragma once
// The inside of PeerServer, shared by its files: peer_server.cpp (routes,
// records, the accept loop), peer_server_plain.cpp and peer_server_tls.cpp
// (a connection's stream over plain TCP or TLS) and peer_server_session.cpp
// (what is said over either). Beast's HTTP, WebSocket and TLS templates are the
// bulk of the build's cost here: the session is compiled once, for a stream of
// erased type, and the TLS stream apart from it.
#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "peers/peer_server.hpp"

namespace boost::asio::ssl {
class context;
}

namespace tarnwick::test {

class PeerStream;

struct PeerServer::Impl {
  struct Route {
    RequestMatcher matcher;
    Responder responder;
  };

  // Declared first so it outlives the connections torn down with `io`.
  std::shared_ptr<boost::asio::ssl::context> tls;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<Route> routes;
  std::vector<RecordedRequest> recorded;
  std::vector<std::string> websocket_paths;
  std::deque<std::shared_ptr<PeerWebSocket>> new_websockets;
  WebSocketFaults faults;
  int refused_upgrades = 0;
  int accepted_websockets = 0;

  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor acceptor{io};
  unsigned short port = 0;
  std::vector<std::thread> threads;

  void start();
  void stop();
  boost::asio::awaitable<void> accept_loop();

  void remember(const RecordedRequest& record);
  Reply answer(const RecordedRequest& record) const;

  // For an upgrade request to `path`: refuse it (a fault, counted), accept
  // it, or neither when the path takes no WebSockets.
  enum class Upgrade { none, refuse, accept };
  Upgrade upgrade_for(std::string_view path);
  // A WebSocket accepted (counted) and ready for the test to take.
  void hand_out(std::shared_ptr<PeerWebSocket> peer);
};

// One connection, from the first request to the last (peer_server_plain.cpp,
// peer_server_tls.cpp), each handing its stream to serve (peer_server_session.cpp).
boost::asio::awaitable<void> serve(PeerServer::Impl& server, PeerStream stream);
boost::asio::awaitable<void> serve_plain(PeerServer::Impl& server, boost::asio::ip::tcp::socket socket);
boost::asio::awaitable<void> serve_tls(PeerServer::Impl& server, boost::asio::ip::tcp::socket socket);

}  // namespace tarnwick::test
