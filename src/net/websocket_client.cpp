/*
 * Opens a TLS WebSocket connection to a literal IP address and wraps it in BeastWebSocketClient,
 * which sends text and reads messages. connect first checks its options, then builds a TLS context
 * that trusts only the given CA file. It then runs the TCP connect, the TLS handshake and the
 * WebSocket upgrade in that order, the first two each under its own deadline of handshake_timeout.
 * After that, the WebSocket stream's own time-outs take over. The client owns both the context and
 * the stream, so the context lives as long as the stream that uses it.
 */
#include "net/websocket_client.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace tarnwick::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = asio::ssl;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

using Stream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// CR, LF and NUL are refused so that a header name or value cannot end its line early and add
// lines of its own to the handshake request.
bool is_header_value(std::string_view value) {
  for (unsigned char c : value)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

// A deadline expiry becomes "step: timed out", e.g. "connect: timed out"; any other error keeps
// its library message.
std::string describe(std::string_view step, const beast::error_code& ec) {
  if (ec == beast::error::timeout) return std::string(step) + ": timed out";
  return std::string(step) + ": " + ec.message();
}

class BeastWebSocketClient final : public WebSocketClient {
 public:
  BeastWebSocketClient(std::unique_ptr<ssl::context> tls, std::unique_ptr<Stream> ws)
      : tls_(std::move(tls)), ws_(std::move(ws)) {}

  // Every write is marked as a text frame, and the whole string goes out as one message.
  asio::awaitable<Result<void>> send_text(std::string text) override {
    ws_->text(true);
    auto [ec, written] = co_await ws_->async_write(asio::buffer(text), use_tuple);
    if (ec) co_return fail(describe("send", ec));
    co_return Result<void>{};
  }

  asio::awaitable<Result<WebSocketMessage>> read() override {
    beast::flat_buffer buffer;
    auto [ec, length] = co_await ws_->async_read(buffer, use_tuple);
    // A close by the peer gives a plain "closed", with no step prefix.
    if (ec == websocket::error::closed) co_return fail("closed");
    if (ec) co_return fail(describe("read", ec));
    co_return WebSocketMessage{ws_->got_text(), beast::buffers_to_string(buffer.data())};
  }

 private:
  std::unique_ptr<ssl::context> tls_;  // outlives the stream that uses it
  std::unique_ptr<Stream> ws_;
};

}  // namespace

asio::awaitable<Result<std::unique_ptr<WebSocketClient>>> WebSocketClient::connect(WebSocketOptions options) {
  if (options.ca_file.empty()) co_return fail("no root certificate to verify the server with");
  if (!options.verify_host && options.host != "127.0.0.1")
    co_return fail("the host name check may only be relaxed for 127.0.0.1");
  for (const auto& [name, value] : options.headers)
    if (!is_header_value(name) || !is_header_value(value)) co_return fail("invalid header value");

  auto tls = std::make_unique<ssl::context>(ssl::context::tls_client);
  beast::error_code ec;
  tls->set_verify_mode(ssl::verify_peer, ec);
  // Only the given root: no system roots are loaded.
  if (!ec) tls->load_verify_file(options.ca_file, ec);
  if (ec) co_return fail("cannot load the root certificate " + options.ca_file + ": " + ec.message());

  // The host must be a literal IPv4 or IPv6 address; no name lookup is done, so "localhost" fails
  // here.
  auto address = asio::ip::make_address(options.host, ec);
  if (ec) co_return fail("invalid address " + options.host);

  auto executor = co_await asio::this_coro::executor;
  auto ws = std::make_unique<Stream>(executor, *tls);
  auto& tcp_layer = beast::get_lowest_layer(*ws);

  tcp_layer.expires_after(options.handshake_timeout);
  if (auto [e] = co_await tcp_layer.async_connect(tcp::endpoint(address, options.port), use_tuple); e)
    co_return fail(describe("connect", e));
  // Small frames go out at once: without this the second subscription waits
  // for the peer's delayed acknowledgement of the first, and the client's
  // events in that window are lost.
  tcp_layer.socket().set_option(tcp::no_delay(true), ec);
  if (ec) co_return fail(describe("tcp", ec));

  auto& tls_stream = ws->next_layer();
  if (options.verify_host) {
    // With verify_host off, only the chain is checked through verify_peer; this callback is what
    // ties the certificate to the address.
    tls_stream.set_verify_callback(ssl::host_name_verification(options.host), ec);
    if (ec) co_return fail(describe("tls", ec));
  }
  tcp_layer.expires_after(options.handshake_timeout);
  if (auto [e] = co_await tls_stream.async_handshake(ssl::stream_base::client, use_tuple); e)
    co_return fail(describe("tls handshake", e));

  // The TCP deadline is cleared so that the WebSocket handshake and idle time-outs set next govern
  // the connection; a deadline left over from the TLS step would cut off an idle but live
  // connection.
  tcp_layer.expires_never();
  websocket::stream_base::timeout timeouts{};
  timeouts.handshake_timeout = options.handshake_timeout;
  timeouts.idle_timeout = options.idle_timeout;
  timeouts.keep_alive_pings = true;
  ws->set_option(timeouts);
  // A message larger than max_message makes the read fail instead of growing the buffer.
  ws->read_message_max(options.max_message);
  ws->set_option(websocket::stream_base::decorator([headers = options.headers](websocket::request_type& request) {
    for (const auto& [name, value] : headers) request.set(name, value);
  }));
  std::string host_header = options.host + ":" + std::to_string(options.port);
  if (auto [e] = co_await ws->async_handshake(host_header, options.target, use_tuple); e)
    co_return fail(describe("websocket upgrade", e));

  co_return std::unique_ptr<WebSocketClient>(new BeastWebSocketClient(std::move(tls), std::move(ws)));
}

}  // namespace tarnwick::net
