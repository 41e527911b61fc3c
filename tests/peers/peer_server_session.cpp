// One PeerServer connection, plain or TLS alike: HTTP requests answered from
// the routes, then possibly a WebSocket.
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>

#include "peers/gzip.hpp"
#include "peers/peer_server_impl.hpp"
#include "peers/peer_stream.hpp"
#include "peers/peer_websocket.hpp"

namespace tarnwick::test {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
// Makes each awaited operation hand back its error code with its results instead of throwing, so
// every failure below ends a coroutine by returning.
constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

// Copies method, target, body and every header field in order; repeated header names each get
// their own entry.
RecordedRequest to_record(const http::request<http::string_body>& request) {
  RecordedRequest record{std::string(request.method_string()), std::string(request.target()), {}, request.body()};
  for (const auto& field : request) record.headers.emplace_back(field.name_string(), field.value());
  return record;
}

// Tells the test a WebSocket is gone even when the server stops under it.
struct ClosedOnExit {
  std::shared_ptr<PeerWebSocket> peer;
  ~ClosedOnExit() { peer->on_closed(); }
};

using WebSocket = websocket::stream<PeerStream>;

// Hands each message to the peer until limit messages have been read, or without end when limit is
// empty; a read error, the client's close included, ends this side and, through the operator
// below, the writer too. With limit 2, two messages are read and then the connection falls silent.
asio::awaitable<void> read_messages(WebSocket& ws, PeerWebSocket& peer, std::optional<std::size_t> limit) {
  for (std::size_t n = 0; !limit || n < *limit; ++n) {
    // A fresh buffer per message keeps each received text separate.
    beast::flat_buffer buffer;
    auto [ec, read] = co_await ws.async_read(buffer, use_tuple);
    if (ec) co_return;
    peer.on_message(beast::buffers_to_string(buffer.data()));
  }
  // Silent from here: nothing is read, so no ping is answered, and the
  // connection stays open until the client gives up on it or the server stops.
  asio::steady_timer forever(co_await asio::this_coro::executor, std::chrono::hours(1));
  co_await forever.async_wait(use_tuple);
}

// Drains the peer's outbox in order and sleeps on wake while it is empty; the waker cancels the
// timer, the wait's error is ignored, and the loop checks the outbox again.
asio::awaitable<void> write_messages(WebSocket& ws, PeerWebSocket& peer, asio::steady_timer& wake) {
  for (;;) {
    auto outbox = peer.take_outgoing();
    if (outbox.messages.empty() && !outbox.close) {
      // Nothing suspends between the check above and this wait, so a
      // wake-up posted to the strand cannot slip between them.
      wake.expires_at(asio::steady_timer::time_point::max());
      co_await wake.async_wait(use_tuple);
      continue;
    }
    for (auto& message : outbox.messages) {
      // Every queued message goes out as a text frame.
      ws.text(true);
      auto [ec, written] = co_await ws.async_write(asio::buffer(message), use_tuple);
      if (ec) co_return;
    }
    // The close comes after this batch's messages, so messages queued before close() are sent
    // first.
    if (outbox.close) {
      co_await ws.async_close(websocket::close_code::normal, use_tuple);
      co_return;
    }
  }
}

asio::awaitable<void> websocket_session(PeerServer::Impl& server, PeerStream stream,
                                        http::request<http::string_body> upgrade, RecordedRequest record) {
  WebSocket ws(std::move(stream));
  auto [ec] = co_await ws.async_accept(upgrade, use_tuple);
  if (ec) co_return;

  // Shared with the test through hand_out; the guard just below marks it closed however this
  // coroutine ends.
  auto peer = std::make_shared<PeerWebSocket>(std::move(record));
  ClosedOnExit closed_on_exit{peer};
  auto executor = co_await asio::this_coro::executor;
  auto wake = std::make_shared<asio::steady_timer>(executor);
  // The waker may run on any test thread, so it only posts the cancel to the connection's
  // executor, where the timer is touched; the shared_ptr keeps the timer alive for a post that
  // lands after the session ends.
  peer->set_waker([executor, wake] { asio::post(executor, [wake] { wake->cancel(); }); });
  std::optional<std::size_t> silent_after;
  {
    // The fault is read once, when the socket opens, so later fault changes leave this connection
    // as it is.
    std::lock_guard lock(server.mutex);
    silent_after = server.faults.fall_silent_after;
  }
  // Handed out only after the waker is set, so a send() right away still wakes the writer.
  server.hand_out(peer);

  using namespace asio::experimental::awaitable_operators;
  // Whichever side finishes first cancels the other; then the frame unwinds and ClosedOnExit
  // reports the close.
  co_await (read_messages(ws, *peer, silent_after) || write_messages(ws, *peer, *wake));
}

}  // namespace

asio::awaitable<void> serve(PeerServer::Impl& server, PeerStream stream) {
  // One buffer for all requests, so bytes read past one request carry into the next.
  beast::flat_buffer buffer;
  for (;;) {
    http::request_parser<http::string_body> parser;
    // Bodies up to 256 MiB (268435456 bytes) are accepted.
    parser.body_limit(256u << 20);
    auto [ec, read] = co_await http::async_read(stream, buffer, parser, use_tuple);
    if (ec) co_return;
    auto request = parser.release();
    RecordedRequest record = to_record(request);
    server.remember(record);

    // Only a WebSocket upgrade request asks the routes; any other request counts as Upgrade::none.
    auto upgrade = websocket::is_upgrade(request) ? server.upgrade_for(record.path()) : PeerServer::Impl::Upgrade::none;
    if (upgrade == PeerServer::Impl::Upgrade::accept)
      co_return co_await websocket_session(server, std::move(stream), std::move(request), std::move(record));

    Reply reply = upgrade == PeerServer::Impl::Upgrade::refuse ? Reply::text("forbidden", 403) : server.answer(record);
    if (reply.delay.count() > 0) {
      asio::steady_timer timer(co_await asio::this_coro::executor, reply.delay);
      co_await timer.async_wait(use_tuple);
    }
    if (reply.drop) co_return;  // the stream closes without a word

    http::response<http::string_body> response(static_cast<http::status>(reply.status), request.version());
    for (const auto& [name, value] : reply.headers) response.insert(name, value);
    if (reply.gzip) {
      response.set(http::field::content_encoding, "gzip");
      reply.body = gzip_encode(reply.body);
    }
    response.body() = std::move(reply.body);
    // A refused upgrade or a request without keep-alive closes the connection after this response.
    response.keep_alive(request.keep_alive() && upgrade == PeerServer::Impl::Upgrade::none);
    response.prepare_payload();
    if (request.method() == http::verb::head) response.body().clear();  // keeps Content-Length
    // Sends the full header, then half the body (5 of 10 bytes, say), so the client gets less than
    // Content-Length promised; the loop ends and the stream is shut down.
    if (reply.cut_off) {
      http::response_serializer<http::string_body> head(response);
      auto [head_ec, head_written] = co_await http::async_write_header(stream, head, use_tuple);
      const std::string& body = response.body();
      if (!head_ec) co_await asio::async_write(stream, asio::buffer(body.data(), body.size() / 2), use_tuple);
      break;
    }
    auto [write_ec, written] = co_await http::async_write(stream, response, use_tuple);
    if (write_ec || !response.keep_alive()) break;
  }
  // Sends TCP end of stream below any TLS; a WebSocket session or a dropped reply returns before
  // reaching this.
  stream.shutdown_send();
}

}  // namespace tarnwick::test
