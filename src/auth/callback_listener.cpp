/*
 * Accepts loopback connections one at a time, reads each request head under a time limit, lets
 * judge_callback_request decide the answer and the outcome, writes the answer and closes the
 * connection, repeating until a request yields an outcome. bind creates the listener before port
 * or wait_for_callback can be called; close stops the acceptor.
 */
#include "auth/callback_listener.hpp"
#include "runtime/on_own_strand.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/write.hpp>

namespace tarnwick {

namespace {

using asio::ip::tcp;
// Errors come back in a tuple instead of as exceptions, so every step checks its own error code.
constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);

// A blank line ends the head whether lines end in CRLF or a bare LF.
bool head_complete(std::string_view bytes) {
  return bytes.find("\r\n\r\n") != std::string_view::npos || bytes.find("\n\n") != std::string_view::npos;
}

// Reads until the request head is complete, the buffer is full, the peer
// stops sending or a read fails.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<void> read_head(tcp::socket& socket, std::string& buffer, std::size_t& filled) {
  while (filled < buffer.size()) {
    auto [ec, n] = co_await socket.async_read_some(asio::buffer(buffer.data() + filled, buffer.size() - filled), kTuple);
    // Bytes that arrive together with an error are counted before the check, so they are still
    // judged.
    filled += n;
    if (ec || n == 0 || head_complete(std::string_view(buffer.data(), filled))) co_return;
  }
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<std::string> read_request(tcp::socket& socket, std::chrono::steady_clock::duration limit) {
  using namespace asio::experimental::awaitable_operators;
  std::string buffer(kCallbackRequestLimit, '\0');
  std::size_t filled = 0;
  asio::steady_timer deadline(co_await asio::this_coro::executor, limit);
  // On a strand of its own (see on_own_strand.hpp): the listener may be
  // served from any executor, not only sign-in's strand.
  auto head = read_head(socket, buffer, filled);
  auto expiry = deadline.async_wait(kTuple);
  // The combined wait ends when either side finishes and cancels the other: a complete head stops
  // the timer, the deadline stops the read. `buffer` and `filled` live in this frame and outlive
  // both.
  auto head_or_limit = std::move(head) || std::move(expiry);
  co_await on_own_strand(std::move(head_or_limit));
  // Trimmed to the bytes received, so the unused zero bytes are never judged.
  buffer.resize(filled);
  co_return buffer;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<void> answer_and_close(tcp::socket& socket, std::string_view answer) {
  co_await asio::async_write(socket, asio::buffer(answer.data(), answer.size()), kTuple);
  // Shutdown and close errors are ignored because the answer has already been written, or has
  // failed, by then.
  boost::system::error_code ignored;
  socket.shutdown(tcp::socket::shutdown_send, ignored);
  socket.close(ignored);
}

}  // namespace

Result<CallbackListener> CallbackListener::bind(const asio::any_io_executor& executor) {
  tcp::acceptor acceptor(executor);
  boost::system::error_code ec;
  // Port 0 lets the system choose; listening only on loopback keeps other hosts from connecting.
  const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), 0);
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(128, ec);
  if (ec) return fail(ec.message());
  return CallbackListener(std::move(acceptor));
}

Result<unsigned short> CallbackListener::port() const {
  boost::system::error_code ec;
  auto endpoint = acceptor_.local_endpoint(ec);
  if (ec) return fail(ec.message());
  return endpoint.port();
}

void CallbackListener::close() {
  boost::system::error_code ignored;
  acceptor_.close(ignored);
}

Task<CallbackOutcome> CallbackListener::wait_for_callback(std::chrono::steady_clock::duration read_limit) {
  for (;;) {
    // An accept failure, cancellation included, ends the wait with the system's text.
    auto [ec, socket] = co_await acceptor_.async_accept(kTuple);
    if (ec) co_return fail(ec.message());
    const std::string request = co_await read_request(socket, read_limit);
    auto judged = judge_callback_request(request);
    co_await answer_and_close(socket, judged.answer);
    // A request without an outcome, such as one answered with a 404, loops back to accept the next
    // connection.
    if (judged.outcome) co_return std::move(*judged.outcome);
  }
}

}  // namespace tarnwick
