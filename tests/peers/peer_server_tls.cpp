// The HTTPS side of PeerServer: its constructor with certificates and the
// TLS handshake before each connection's requests.
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "peers/peer_server_impl.hpp"
#include "peers/peer_stream_over.hpp"
#include "peers/test_certs.hpp"

namespace tarnwick::test {

// Builds the TLS context from the leaf certificate and key and stores it in Impl before start(),
// so every connection finds it set.
PeerServer::PeerServer(const TestCertificates& certs) : impl_(std::make_unique<Impl>()) {
  namespace ssl = boost::asio::ssl;
  auto tls = std::make_shared<ssl::context>(ssl::context::tls_server);
  tls->use_certificate_chain(boost::asio::buffer(certs.leaf_cert_pem()));
  tls->use_private_key(boost::asio::buffer(certs.leaf_key_pem()), ssl::context::pem);
  impl_->tls = std::move(tls);
  impl_->start();
}

// Handshakes with a 10-second limit on the TCP layer, then lifts the limit so idle keep-alive
// connections and WebSockets are not cut; a failed or timed-out handshake drops the connection
// without a reply.
boost::asio::awaitable<void> serve_tls(PeerServer::Impl& server, boost::asio::ip::tcp::socket socket) {
  namespace beast = boost::beast;
  beast::ssl_stream<beast::tcp_stream> secure(beast::tcp_stream(std::move(socket)), *server.tls);
  beast::get_lowest_layer(secure).expires_after(std::chrono::seconds(10));
  auto [ec] = co_await secure.async_handshake(boost::asio::ssl::stream_base::server,
                                              boost::asio::as_tuple(boost::asio::use_awaitable));
  if (ec) co_return;
  beast::get_lowest_layer(secure).expires_never();
  co_await serve(server, PeerStream::over(std::move(secure)));
}

}  // namespace tarnwick::test
