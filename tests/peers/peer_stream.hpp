#pragma once
// A PeerServer connection's byte stream, its type erased: the HTTP and
// WebSocket session is Beast templates, costly to compile, and is compiled once
// for this type (peer_server_session.cpp) instead of once for TCP and again for
// TLS. Each stream type is wrapped by PeerStream::over, where only its own
// reads, writes and WebSocket teardown are compiled.
#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/system/error_code.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

namespace tarnwick::test {

class PeerStream {
 public:
  using executor_type = boost::asio::any_io_executor;
  using error_code = boost::system::error_code;
  using IoHandler = boost::asio::any_completion_handler<void(error_code, std::size_t)>;
  using DoneHandler = boost::asio::any_completion_handler<void(error_code)>;
  // A write takes the first buffers of its sequence (write_some may write
  // less than asked; the callers loop); the rest of the array is empty.
  using WriteBuffers = std::array<boost::asio::const_buffer, 16>;

  struct Backend {
    virtual ~Backend() = default;
    virtual executor_type get_executor() = 0;
    virtual void read_some(boost::asio::mutable_buffer buffer, IoHandler handler) = 0;
    virtual void write_some(WriteBuffers buffers, IoHandler handler) = 0;
    // Ends a WebSocket the way Beast ends one over the wrapped stream.
    virtual void teardown(boost::beast::role_type role, DoneHandler handler) = 0;
    // TCP's end of stream, below any TLS (no close_notify).
    virtual void shutdown_send() = 0;
    // Closes the TCP socket at once, as Beast does when a WebSocket fails.
    virtual void close_socket() = 0;
  };

  template <class Stream>
  static PeerStream over(Stream stream);

  explicit PeerStream(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}

  executor_type get_executor() { return backend_->get_executor(); }
  void shutdown_send() { backend_->shutdown_send(); }
  void close_socket() { backend_->close_socket(); }

  template <class MutableBuffers, class Token>
  auto async_read_some(const MutableBuffers& buffers, Token&& token) {
    // Reading into the first buffer with room is a valid read_some.
    boost::asio::mutable_buffer first;
    for (auto it = boost::asio::buffer_sequence_begin(buffers); it != boost::asio::buffer_sequence_end(buffers); ++it)
      if (boost::asio::mutable_buffer b(*it); b.size() > 0) {
        first = b;
        break;
      }
    return boost::asio::async_initiate<Token, void(error_code, std::size_t)>(
        [backend = backend_.get()](auto handler, boost::asio::mutable_buffer buffer) {
          backend->read_some(buffer, IoHandler(std::move(handler)));
        },
        token, first);
  }

  template <class ConstBuffers, class Token>
  auto async_write_some(const ConstBuffers& buffers, Token&& token) {
    WriteBuffers some{};
    std::size_t n = 0;
    for (auto it = boost::asio::buffer_sequence_begin(buffers);
         it != boost::asio::buffer_sequence_end(buffers) && n < some.size(); ++it)
      if (boost::asio::const_buffer b(*it); b.size() > 0) some[n++] = b;
    return boost::asio::async_initiate<Token, void(error_code, std::size_t)>(
        [backend = backend_.get()](auto handler, WriteBuffers some) {
          backend->write_some(some, IoHandler(std::move(handler)));
        },
        token, some);
  }

  template <class Token>
  auto async_teardown(boost::beast::role_type role, Token&& token) {
    return boost::asio::async_initiate<Token, void(error_code)>(
        [backend = backend_.get()](auto handler, boost::beast::role_type role) {
          backend->teardown(role, DoneHandler(std::move(handler)));
        },
        token, role);
  }

 private:
  std::unique_ptr<Backend> backend_;
};

// Found by Beast's WebSocket stream when it fails (argument-dependent lookup).
inline void beast_close_socket(PeerStream& stream) { stream.close_socket(); }

// Found by Beast's WebSocket stream when it closes (argument-dependent lookup).
template <class Handler>
void async_teardown(boost::beast::role_type role, PeerStream& stream, Handler&& handler) {
  stream.async_teardown(role, std::forward<Handler>(handler));
}

}  // namespace tarnwick::test
