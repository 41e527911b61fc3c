/*
 * Implements PeerServer's shared machinery. It has the request accessors and Reply helpers, and
 * the Impl's start, stop and accept loop, which runs a plain or TLS serve coroutine for each
 * connection on that connection's own strand. The connection code calls into remember, answer,
 * upgrade_for and hand_out, which share one mutex with the public methods over routes, records,
 * WebSocket paths, faults and waiting connections. The condition variable wakes callers waiting
 * for requests or WebSockets.
 */
#include "peers/peer_server.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <exception>

#include "peers/peer_server_impl.hpp"

namespace tarnwick::test {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

bool iequals(std::string_view a, std::string_view b) {
  // Lowercases only A–Z; other bytes are compared as they are, and strings of different lengths
  // never match.
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  return std::ranges::equal(a, b, [&](unsigned char x, unsigned char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string_view RecordedRequest::path() const {
  std::string_view t = target;
  // With no '?', find gives npos and substr keeps the whole target; "/a?b=1" gives "/a".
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

void PeerServer::Impl::start() {
  // Port 0 lets the system choose; the real port is read back after listen.
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  acceptor.open(endpoint.protocol());
  acceptor.bind(endpoint);
  acceptor.listen();
  port = acceptor.local_endpoint().port();
  asio::co_spawn(io, accept_loop(), asio::detached);
  // Two threads run io, so different connections, and their responders, can run at the same time.
  for (int i = 0; i < 2; ++i) threads.emplace_back([this] { io.run(); });
}

void PeerServer::Impl::stop() {
  io.stop();
  for (auto& thread : threads) thread.join();
  threads.clear();
}

asio::awaitable<void> PeerServer::Impl::accept_loop() {
  for (;;) {
    // Each connection gets a strand so its stream, timers and the
    // WebSocket's two loops never run at once.
    auto [ec, socket] = co_await acceptor.async_accept(asio::make_strand(io), asio::as_tuple(asio::use_awaitable));
    // An aborted accept ends the loop; any other accept error drops that one connection and keeps
    // accepting.
    if (ec == asio::error::operation_aborted) co_return;
    if (ec) continue;
    auto executor = socket.get_executor();
    // The socket's executor is the strand it was accepted on, so the whole connection runs on that
    // strand.
    asio::co_spawn(executor, tls ? serve_tls(*this, std::move(socket)) : serve_plain(*this, std::move(socket)),
                   asio::detached);
  }
}

void PeerServer::Impl::remember(const RecordedRequest& record) {
  {
    std::lock_guard lock(mutex);
    recorded.push_back(record);
  }
  // Waiters are notified after the lock is released.
  changed.notify_all();
}

PeerServer::Impl::Upgrade PeerServer::Impl::upgrade_for(std::string_view path) {
  std::lock_guard lock(mutex);
  if (std::ranges::find(websocket_paths, path) == websocket_paths.end()) return Upgrade::none;
  // The counter is never reset. Example: with refuse_upgrades 2, the first two upgrades are
  // refused and the third is accepted.
  if (refused_upgrades < faults.refuse_upgrades) {
    ++refused_upgrades;
    return Upgrade::refuse;
  }
  return Upgrade::accept;
}

void PeerServer::Impl::hand_out(std::shared_ptr<PeerWebSocket> peer) {
  {
    std::lock_guard lock(mutex);
    ++accepted_websockets;
    new_websockets.push_back(std::move(peer));
  }
  changed.notify_all();
}

Reply PeerServer::Impl::answer(const RecordedRequest& record) const {
  Responder responder;
  {
    std::lock_guard lock(mutex);
    // Walking in reverse makes the newest matching route win.
    auto route = std::find_if(routes.rbegin(), routes.rend(), [&](const Route& r) { return r.matcher(record); });
    if (route == routes.rend()) return Reply::text("not found", 404);
    // The responder is copied out so it runs without the lock. A slow responder then holds up no
    // other connection, and a responder calling on() does not deadlock.
    responder = route->responder;
  }
  try {
    return responder(record);
  } catch (const std::exception& e) {
    // A throwing responder becomes a plain-text 500 reply that carries its message.
    return Reply::text(std::string("peer responder threw: ") + e.what(), 500);
  }
}

// Starting in the constructor means port() is valid as soon as the server exists.
PeerServer::PeerServer() : impl_(std::make_unique<Impl>()) { impl_->start(); }

PeerServer::~PeerServer() { impl_->stop(); }

unsigned short PeerServer::port() const { return impl_->port; }

std::string PeerServer::base_url() const {
  return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port());
}

RequestMatcher method_and_path(std::string method, std::string path) {
  return [method = std::move(method), path = std::move(path)](const RecordedRequest& r) {
    // Matches the method exactly, case included, and compares the path with the query removed.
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
  // Counts every record kept since the last clear_requests.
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

void PeerServer::set_websocket_faults(WebSocketFaults faults) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults = faults;
}

int PeerServer::refused_websockets() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->refused_upgrades;
}

int PeerServer::accepted_websockets() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->accepted_websockets;
}

std::shared_ptr<PeerWebSocket> PeerServer::wait_for_websocket(std::chrono::milliseconds timeout) {
  std::unique_lock lock(impl_->mutex);
  // Connections are handed out in the order they were accepted, each one only once.
  if (!impl_->changed.wait_for(lock, timeout, [&] { return !impl_->new_websockets.empty(); })) return nullptr;
  auto peer = std::move(impl_->new_websockets.front());
  impl_->new_websockets.pop_front();
  return peer;
}

}  // namespace tarnwick::test
