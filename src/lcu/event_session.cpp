/*
 * Runs one event-socket session against the League client, from connecting to the end of the
 * socket. connect_with_retries builds the WebSocket options from the lockfile connection and makes
 * several attempts, pausing after each failure, and a lockfile change during a pause cuts the
 * attempts short. The session then subscribes to every topic. Only after that does it publish the
 * connection on the link, mark the status connected and call on_connect, before replaying the
 * current state. Each text message is then handled and awaited before the next read, so events
 * apply one at a time.
 */
#include "lcu/event_session.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>

#include "lcu/lcu_events.hpp"
#include "lcu/live_state.hpp"
#include "net/websocket_client.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace {

Task<void> sleep_for(std::chrono::milliseconds duration) {
  // as_tuple keeps a wait error, such as a cancel, from being thrown; the sleep simply ends.
  asio::steady_timer timer(co_await asio::this_coro::executor, duration);
  co_await timer.async_wait(asio::as_tuple(asio::use_awaitable));
}

// True when the lockfile changed during the pause.
Task<bool> pause_unless_lockfile_changes(std::chrono::milliseconds pause, WakeChannel* lockfile_changed) {
  // With a channel, its wait's answer is passed through. Without one, a plain sleep never reports
  // a change.
  if (lockfile_changed) co_return co_await lockfile_changed->wait(pause);
  co_await sleep_for(pause);
  co_return false;
}

// NOLINTBEGIN(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<std::unique_ptr<net::WebSocketClient>> connect_with_retries(LcuConnection connection, const LcuLink& link,
                                                                 LcuTiming timing, WakeChannel* lockfile_changed) {
  // NOLINTEND(cppcoreguidelines-avoid-reference-coroutine-parameters)
  net::WebSocketOptions options;
  options.host = "127.0.0.1";
  options.port = connection.port;
  options.target = "/";
  options.headers = {{"Authorization", connection.authorization}};
  options.ca_file = link.root_cert_file();
  options.verify_host = false;  // the address is 127.0.0.1; the chain is still checked
  options.handshake_timeout = timing.handshake_timeout;
  options.idle_timeout = timing.idle_timeout;
  // A connect_attempts of zero or less makes no attempt and gives null.
  for (int attempt = 0; attempt < timing.connect_attempts; ++attempt) {
    auto socket = co_await net::WebSocketClient::connect(options);
    if (socket) co_return std::move(*socket);
    // The reason is neither shown nor logged: the client may still be
    // starting. A new lockfile (a restarted client) ends the round at once.
    auto pause = timing.connect_pause + attempt * timing.connect_pause_step;
    // The pause grows linearly. For example, connect_pause 500 ms with step 250 ms gives pauses of
    // 500, 750 and 1000 ms after attempts 0, 1 and 2. A pause also follows the last failed
    // attempt.
    if (co_await pause_unless_lockfile_changes(pause, lockfile_changed)) co_return nullptr;
  }
  co_return nullptr;
}

}  // namespace

Task<void> lcu_event_session(LcuConnection connection, LcuNotifier notify, std::shared_ptr<LcuLink> link,
                             LcuOnConnect on_connect, LcuTiming timing, std::shared_ptr<WakeChannel> lockfile_changed) {
  // A copy is moved into the connect so that `connection` is still intact to be published below.
  LcuConnection connecting = connection;
  auto socket = co_await connect_with_retries(std::move(connecting), *link, timing, lockfile_changed.get());
  if (!socket) co_return;

  for (auto topic : kLcuTopics) {
    // A failed subscription ends the session before the connection is published.
    if (!co_await socket->send_text(subscription_frame(topic))) co_return;
  }

  // The connection must be published before the replay, because lcu_request fails at once while
  // the link has no connection.
  link->set_connection(connection);
  auto snapshot = link->update([](LcuStatus& s) { s.connected = true; });
  emit_lcu_status(notify, snapshot);
  if (on_connect) on_connect();

  co_await replay_lcu_state(notify, link);

  for (;;) {
    auto message = co_await socket->read();
    if (!message) co_return;
    // Binary frames are skipped.
    if (!message->text) continue;
    co_await handle_lcu_event(notify, link, std::move(message->data));
  }
}

}  // namespace tarnwick
