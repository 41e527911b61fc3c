#include "peers/peer_server_session.hpp"

namespace tarnwick::test {

boost::asio::awaitable<void> serve_plain(PeerServer::Impl& server, boost::asio::ip::tcp::socket socket) {
  co_await session::serve(server, boost::beast::tcp_stream(std::move(socket)));
}

}  // namespace tarnwick::test
