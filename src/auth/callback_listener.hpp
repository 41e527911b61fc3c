#pragma once
// The one-shot receiver at the end of a Discord sign-in: an HTTP responder on
// 127.0.0.1 (a port the system chooses) that waits for the browser's request
// for "/callback?..." carrying a "code" or an "error", answers it with a small
// page, and answers anything else with a bare 404 while it keeps waiting. Just
// enough HTTP/1.1 for one request per connection.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "auth/callback_request.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

inline constexpr std::size_t kCallbackRequestLimit = 8192;
inline constexpr std::chrono::seconds kCallbackReadLimit{10};

class CallbackListener {
 public:
  // Bound to 127.0.0.1 port 0, backlog 128. The error is the system's text.
  static Result<CallbackListener> bind(const asio::any_io_executor& executor);

  // The port the system chose; the error is the system's text.
  Result<unsigned short> port() const;

  // thread: runtime. Serves connections one at a time until a "/callback?"
  // request arrives, answers it and ends with its outcome. Each connection
  // may take `read_limit` from its accept to deliver its request head (at
  // most 8192 bytes); what arrived by then is judged. Cancellable at every
  // wait: an abandoned connection is closed without an answer.
  Task<CallbackOutcome> wait_for_callback(std::chrono::steady_clock::duration read_limit = kCallbackReadLimit);

  // After this the port refuses connections.
  void close();

 private:
  explicit CallbackListener(asio::ip::tcp::acceptor acceptor) : acceptor_(std::move(acceptor)) {}
  asio::ip::tcp::acceptor acceptor_;
};

}  // namespace tarnwick
