/*
 * Serves a plain TCP connection by wrapping its socket in a PeerStream for the shared session.
 */
#include "peers/peer_server_impl.hpp"
#include "peers/peer_stream_over.hpp"

namespace tarnwick::test {

boost::asio::awaitable<void> serve_plain(PeerServer::Impl& server, boost::asio::ip::tcp::socket socket) {
  co_await serve(server, PeerStream::over(std::move(socket)));
}

}  // namespace tarnwick::test
