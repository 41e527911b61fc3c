#include "peers/peer_server.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <algorithm>
#include <deque>
#include <exception>
#include <optional>
#include <thread>

#include "peers/gzip.hpp"
#include "peers/peer_websocket.hpp"
#include "peers/test_certs.hpp"

namespace tarnwick::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

namespace {

bool iequals(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  return std::ranges::equal(a, b, [&](unsigned char x, unsigned char y) { return lower(x) == lower(y); });
}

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

}  // namespace

std::string_view RecordedRequest::path() const {
  std::string_view t = target;
  return t.substr(0, t.find('?'));
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (iequals(key, name)) return value;
  return std::nullopt;
}

Reply Reply::text(std::string body, unsigned status) {
  return Reply{status, {{"Content-Type", "text/plain; charset=utf-8"}}, std::move(body)};
}

Reply Reply::json(std::string body, unsigned status) {
  return Reply{status, {{"Content-Type", "application/json"}}, std::move(body)};
}

Reply Reply::dropped() {
  Reply reply;
  reply.drop = true;
  return reply;
}

struct PeerServer::Impl {
  struct Route {
    RequestMatcher matcher;
    Responder responder;
  };

  // Declared first so it outlives the connections torn down with `io`.
  std::optional<asio::ssl::context> tls;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<Route> routes;
  std::vector<RecordedRequest> recorded;
  std::vector<std::string> websocket_paths;
  std::deque<std::shared_ptr<PeerWebSocket>> new_websockets;

  asio::io_context io;
  tcp::acceptor acceptor{io};
  unsigned short port = 0;
  std::vector<std::thread> threads;

  void start() {
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    acceptor.open(endpoint.protocol());
    acceptor.bind(endpoint);
    acceptor.listen();
    port = acceptor.local_endpoint().port();
    asio::co_spawn(io, accept_loop(), asio::detached);
    for (int i = 0; i < 2; ++i) threads.emplace_back([this] { io.run(); });
  }

  void stop() {
    io.stop();
    for (auto& thread : threads) thread.join();
    threads.clear();
  }

  asio::awaitable<void> accept_loop() {
    for (;;) {
      // Each connection gets a strand so its stream, timers and the
      // WebSocket's two loops never run at once.
      auto [ec, socket] = co_await acceptor.async_accept(asio::make_strand(io), use_tuple);
      if (ec == asio::error::operation_aborted) co_return;
      if (ec) continue;
      auto executor = socket.get_executor();
      asio::co_spawn(executor, connection(std::move(socket)), asio::detached);
    }
  }

  asio::awaitable<void> connection(tcp::socket socket) {
    beast::tcp_stream stream(std::move(socket));
    if (!tls) co_return co_await serve(std::move(stream));
    beast::ssl_stream<beast::tcp_stream> secure(std::move(stream), *tls);
    beast::get_lowest_layer(secure).expires_after(std::chrono::seconds(10));
    auto [ec] = co_await secure.async_handshake(asio::ssl::stream_base::server, use_tuple);
    if (ec) co_return;
    beast::get_lowest_layer(secure).expires_never();
    co_await serve(std::move(secure));
  }

  template <class Stream>
  asio::awaitable<void> serve(Stream stream) {
    beast::flat_buffer buffer;
    for (;;) {
      http::request_parser<http::string_body> parser;
      parser.body_limit(256u << 20);
      auto [ec, read] = co_await http::async_read(stream, buffer, parser, use_tuple);
      if (ec) co_return;
      auto request = parser.release();
      RecordedRequest record = to_record(request);
      remember(record);

      if (websocket::is_upgrade(request) && accepts_websocket(record.path()))
        co_return co_await websocket_session(std::move(stream), std::move(request), std::move(record));

      Reply reply = answer(record);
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
      response.keep_alive(request.keep_alive());
      response.prepare_payload();
      if (request.method() == http::verb::head) response.body().clear();  // keeps Content-Length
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
    beast::error_code ignored;
    beast::get_lowest_layer(stream).socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  template <class Stream>
  asio::awaitable<void> websocket_session(Stream stream, http::request<http::string_body> upgrade,
                                          RecordedRequest record) {
    websocket::stream<Stream> ws(std::move(stream));
    auto [ec] = co_await ws.async_accept(upgrade, use_tuple);
    if (ec) co_return;

    auto peer = std::make_shared<PeerWebSocket>(std::move(record));
    ClosedOnExit closed_on_exit{peer};
    auto executor = co_await asio::this_coro::executor;
    auto wake = std::make_shared<asio::steady_timer>(executor);
    peer->set_waker([executor, wake] { asio::post(executor, [wake] { wake->cancel(); }); });
    {
      std::lock_guard lock(mutex);
      new_websockets.push_back(peer);
    }
    changed.notify_all();

    using namespace asio::experimental::awaitable_operators;
    co_await (read_messages(ws, *peer) || write_messages(ws, *peer, *wake));
  }

  template <class WebSocket>
  static asio::awaitable<void> read_messages(WebSocket& ws, PeerWebSocket& peer) {
    for (;;) {
      beast::flat_buffer buffer;
      auto [ec, read] = co_await ws.async_read(buffer, use_tuple);
      if (ec) co_return;
      peer.on_message(beast::buffers_to_string(buffer.data()));
    }
  }

  template <class WebSocket>
  static asio::awaitable<void> write_messages(WebSocket& ws, PeerWebSocket& peer, asio::steady_timer& wake) {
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
        ws.text(true);
        auto [ec, written] = co_await ws.async_write(asio::buffer(message), use_tuple);
        if (ec) co_return;
      }
      if (outbox.close) {
        co_await ws.async_close(websocket::close_code::normal, use_tuple);
        co_return;
      }
    }
  }

  void remember(const RecordedRequest& record) {
    {
      std::lock_guard lock(mutex);
      recorded.push_back(record);
    }
    changed.notify_all();
  }

  bool accepts_websocket(std::string_view path) const {
    std::lock_guard lock(mutex);
    return std::ranges::find(websocket_paths, path) != websocket_paths.end();
  }

  Reply answer(const RecordedRequest& record) const {
    Responder responder;
    {
      std::lock_guard lock(mutex);
      auto route = std::find_if(routes.rbegin(), routes.rend(), [&](const Route& r) { return r.matcher(record); });
      if (route == routes.rend()) return Reply::text("not found", 404);
      responder = route->responder;
    }
    try {
      return responder(record);
    } catch (const std::exception& e) {
      return Reply::text(std::string("peer responder threw: ") + e.what(), 500);
    }
  }
};

PeerServer::PeerServer() : impl_(std::make_unique<Impl>()) { impl_->start(); }

PeerServer::PeerServer(const TestCertificates& certs) : impl_(std::make_unique<Impl>()) {
  auto& tls = impl_->tls.emplace(asio::ssl::context::tls_server);
  tls.use_certificate_chain(asio::buffer(certs.leaf_cert_pem()));
  tls.use_private_key(asio::buffer(certs.leaf_key_pem()), asio::ssl::context::pem);
  impl_->start();
}

PeerServer::~PeerServer() { impl_->stop(); }

unsigned short PeerServer::port() const { return impl_->port; }

std::string PeerServer::base_url() const {
  return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port());
}

RequestMatcher method_and_path(std::string method, std::string path) {
  return [method = std::move(method), path = std::move(path)](const RecordedRequest& r) {
    return r.method == method && r.path() == path;
  };
}

Responder always(Reply reply) {
  return [reply = std::move(reply)](const RecordedRequest&) { return reply; };
}

void PeerServer::on(std::string method, std::string path, Reply reply) {
  on(method_and_path(std::move(method), std::move(path)), always(std::move(reply)));
}

void PeerServer::on(std::string method, std::string path, Responder responder) {
  on(method_and_path(std::move(method), std::move(path)), std::move(responder));
}

void PeerServer::on(RequestMatcher matcher, Responder responder) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes.push_back({std::move(matcher), std::move(responder)});
}

void PeerServer::clear_routes() {
  std::lock_guard lock(impl_->mutex);
  impl_->routes.clear();
}

std::vector<RecordedRequest> PeerServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->recorded;
}

bool PeerServer::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, timeout, [&] { return impl_->recorded.size() >= count; });
}

void PeerServer::clear_requests() {
  std::lock_guard lock(impl_->mutex);
  impl_->recorded.clear();
}

void PeerServer::accept_websockets(std::string path) {
  std::lock_guard lock(impl_->mutex);
  impl_->websocket_paths.push_back(std::move(path));
}

std::shared_ptr<PeerWebSocket> PeerServer::wait_for_websocket(std::chrono::milliseconds timeout) {
  std::unique_lock lock(impl_->mutex);
  if (!impl_->changed.wait_for(lock, timeout, [&] { return !impl_->new_websockets.empty(); })) return nullptr;
  auto peer = std::move(impl_->new_websockets.front());
  impl_->new_websockets.pop_front();
  return peer;
}

}  // namespace tarnwick::test
