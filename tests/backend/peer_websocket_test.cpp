// The WebSocket hook of the peer base, checked with Beast's own client so
// later fake peers (the League client's event socket) can rely on it.
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include "peers/peer_server.hpp"
#include "peers/peer_websocket.hpp"

namespace tarnwick::peer_websocket_test {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using namespace std::chrono_literals;

// The upgrade request, with its query and header, is recorded as the peer's one request. Messages
// arrive in send order both ways. Closing from the peer ends the client's read with a clean close.
TEST(PeerWebSocketTest, ExchangesMessagesBothWaysAndCloses) {
  // The fake peer under test.
  test::PeerServer peer;
  // Upgrades are accepted on /events.
  peer.accept_websockets("/events");

  // The client runs on its own io_context, separate from the peer.
  asio::io_context io;
  // Beast's own client is used for the handshake.
  websocket::stream<beast::tcp_stream> client(io);
  // This bounds the connect, so a peer that is not listening fails the test instead of hanging.
  beast::get_lowest_layer(client).expires_after(5s);
  beast::get_lowest_layer(client).connect(
      asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), peer.port()));
  // The decorator adds an Authorization header to the upgrade request, to check that the peer
  // records headers.
  client.set_option(websocket::stream_base::decorator(
      [](websocket::request_type& r) { r.set(beast::http::field::authorization, "Basic dGVzdA=="); }));
  // The handshake targets /events with a query, to check that the query is kept.
  client.handshake("127.0.0.1", "/events?x=1");

  // Returns the accepted socket, or null; the ASSERT stops the test before it is dereferenced.
  auto socket = peer.wait_for_websocket();
  ASSERT_NE(socket, nullptr);
  // The target is kept with its query.
  EXPECT_EQ(socket->upgrade_request().target, "/events?x=1");
  // The header set by the decorator must be recorded.
  EXPECT_EQ(socket->upgrade_request().header("authorization"), "Basic dGVzdA==");
  // The upgrade counts as the peer's single request.
  EXPECT_EQ(peer.requests().size(), 1u);

  // Two sends check ordering.
  socket->send("first");
  socket->send("second");
  // The client reads the messages in send order.
  for (const char* expected : {"first", "second"}) {
    beast::flat_buffer buffer;
    // Each read takes one whole message.
    client.read(buffer);
    EXPECT_EQ(beast::buffers_to_string(buffer.data()), expected);
  }

  // The client sends one message to the peer.
  client.write(asio::buffer(std::string("from client")));
  // Waits until one message has arrived, and gives false otherwise.
  ASSERT_TRUE(socket->wait_for_messages(1));
  // The peer keeps received messages in order.
  EXPECT_EQ(socket->received(), std::vector<std::string>{"from client"});

  // The peer closes the socket.
  socket->close();
  beast::flat_buffer buffer;
  beast::error_code ec;
  // The error code form is used, so a close does not throw.
  client.read(buffer, ec);
  // websocket::error::closed means the peer completed a close handshake.
  EXPECT_EQ(ec, websocket::error::closed);
  // The peer side must also report the socket closed.
  EXPECT_TRUE(socket->wait_closed());
}

}  // namespace
}  // namespace tarnwick::peer_websocket_test
