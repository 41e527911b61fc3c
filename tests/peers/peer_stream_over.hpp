#pragma once
// PeerStream::over: a concrete stream behind a PeerStream. Included by the
// file that makes such a stream (peer_server_plain.cpp, peer_server_tls.cpp).
// The file wrapping a TLS stream includes Beast's TLS teardown first.
#include <boost/asio/bind_executor.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/stream_traits.hpp>
#include <boost/beast/websocket/teardown.hpp>

#include "peers/peer_stream.hpp"

namespace tarnwick::test {

namespace peer_stream_detail {

template <class Stream>
class Over final : public PeerStream::Backend {
 public:
  explicit Over(Stream stream) : stream_(std::move(stream)) {}

  PeerStream::executor_type get_executor() override { return stream_.get_executor(); }

  void read_some(boost::asio::mutable_buffer buffer, PeerStream::IoHandler handler) override {
    stream_.async_read_some(buffer, on_stream(std::move(handler)));
  }

  void write_some(PeerStream::WriteBuffers buffers, PeerStream::IoHandler handler) override {
    stream_.async_write_some(buffers, on_stream(std::move(handler)));
  }

  void teardown(boost::beast::role_type role, PeerStream::DoneHandler handler) override {
    using boost::beast::websocket::async_teardown;
    async_teardown(role, stream_, on_stream(std::move(handler)));
  }

  void shutdown_send() override {
    boost::system::error_code ignored;
    socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
  }

  void close_socket() override { boost::beast::close_socket(boost::beast::get_lowest_layer(stream_)); }

 private:
  boost::asio::ip::tcp::socket& socket() {
    auto& lowest = boost::beast::get_lowest_layer(stream_);
    if constexpr (requires { lowest.socket(); })
      return lowest.socket();
    else
      return lowest;
  }

  // The handler runs on the stream's executor (the connection's strand, as
  // its caller's), named by a type Beast can post to: the erased handler's
  // own executor type cannot be required never to block.
  template <class Handler>
  auto on_stream(Handler handler) {
    return boost::asio::bind_executor(stream_.get_executor(), std::move(handler));
  }

  Stream stream_;
};

}  // namespace peer_stream_detail

template <class Stream>
PeerStream PeerStream::over(Stream stream) {
  return PeerStream(std::make_unique<peer_stream_detail::Over<Stream>>(std::move(stream)));
}

}  // namespace tarnwick::test
