#include "peers/fake_league_client.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/core/detail/base64.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <fstream>
#include <thread>

namespace tarnwick::test {

namespace {

std::string base64(std::string_view bytes) {
  namespace b64 = boost::beast::detail::base64;
  std::string out(b64::encoded_size(bytes.size()), '\0');
  out.resize(b64::encode(out.data(), bytes.data(), bytes.size()));
  return out;
}

}  // namespace

FakeLeagueClient::FakeLeagueClient(const TestCertificates& certs, std::string password)
    : password_(std::move(password)), server_(certs) {
  server_.accept_websockets("/");
}

std::string FakeLeagueClient::authorization() const { return "Basic " + base64("riot:" + password_); }

std::string FakeLeagueClient::lockfile_text() const {
  return "LeagueClient:4242:" + std::to_string(port()) + ":" + password_ + ":https";
}

void FakeLeagueClient::write_lockfile(const std::filesystem::path& install_dir) const {
  std::ofstream(install_dir / "lockfile", std::ios::binary | std::ios::trunc) << lockfile_text();
}

void FakeLeagueClient::on(std::string method, std::string path, Reply reply) {
  on(method_and_path(std::move(method), std::move(path)), always(std::move(reply)));
}

void FakeLeagueClient::on(std::string method, std::string path, Responder responder) {
  on(method_and_path(std::move(method), std::move(path)), std::move(responder));
}

void FakeLeagueClient::on(RequestMatcher matcher, Responder responder) {
  server_.on(std::move(matcher),
             [expected = authorization(), responder = std::move(responder)](const RecordedRequest& request) {
               if (request.header("Authorization") != expected)
                 return Reply::json(R"({"httpStatus":401,"message":"Unauthorized"})", 401);
               return responder(request);
             });
}

void FakeLeagueClient::json(std::string method, std::string path, std::string body, unsigned status) {
  on(std::move(method), std::move(path), Reply::json(std::move(body), status));
}

std::vector<RecordedRequest> FakeLeagueClient::rest_requests() const {
  std::vector<RecordedRequest> out;
  for (auto& request : server_.requests())
    if (!request.header("Upgrade")) out.push_back(std::move(request));
  return out;
}

std::shared_ptr<PeerWebSocket> FakeLeagueClient::wait_for_session(std::chrono::milliseconds timeout) {
  return server_.wait_for_websocket(timeout);
}

std::string FakeLeagueClient::event(std::string_view topic, std::string_view type, std::string_view uri,
                                    std::string_view data_json) {
  std::string frame = "[8,\"";
  frame += topic;
  frame += "\",{\"data\":";
  frame += data_json;
  frame += ",\"eventType\":\"";
  frame += type;
  frame += "\",\"uri\":\"";
  frame += uri;
  frame += "\"}]";
  return frame;
}

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

constexpr const char* kFaultyPassword = "f4ulty";

}  // namespace

struct FaultyLeagueClient::Impl {
  asio::ssl::context tls{asio::ssl::context::tls_server};
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::thread thread;
  std::atomic<int> refuse;
  std::atomic<int> refused = 0;
  std::atomic<int> accepted = 0;
  std::atomic<int> rest_answers = 0;

  asio::awaitable<void> accept_loop() {
    for (;;) {
      auto [ec, socket] = co_await acceptor.async_accept(use_tuple);
      if (ec) co_return;
      asio::co_spawn(io, serve(std::move(socket)), asio::detached);
    }
  }

  asio::awaitable<void> serve(tcp::socket socket) {
    TlsStream stream(std::move(socket), tls);
    if (auto [ec] = co_await stream.async_handshake(asio::ssl::stream_base::server, use_tuple); ec) co_return;
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    if (auto [ec, n] = co_await http::async_read(stream, buffer, request, use_tuple); ec) co_return;

    if (!websocket::is_upgrade(request)) {
      ++rest_answers;
      // The head promises 64 bytes; 8 come, then the connection ends.
      std::string cut = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 64\r\n\r\n{\"id\":12";
      co_await asio::async_write(stream, asio::buffer(cut), use_tuple);
      beast::get_lowest_layer(stream).socket().close();
      co_return;
    }
    if (refuse.fetch_sub(1) > 0) {
      ++refused;
      http::response<http::string_body> denied(http::status::forbidden, request.version());
      denied.prepare_payload();
      co_await http::async_write(stream, denied, use_tuple);
      co_return;
    }
    websocket::stream<TlsStream> ws(std::move(stream));
    if (auto [ec] = co_await ws.async_accept(request, use_tuple); ec) co_return;
    ++accepted;
    for (int i = 0; i < 3; ++i) {
      beast::flat_buffer frame;
      if (auto [ec, n] = co_await ws.async_read(frame, use_tuple); ec) co_return;
    }
    // Silent from here: nothing is read, so no ping is answered, and the
    // connection stays open until the client gives up on it.
    asio::steady_timer forever(co_await asio::this_coro::executor, std::chrono::hours(1));
    co_await forever.async_wait(use_tuple);
  }
};

FaultyLeagueClient::FaultyLeagueClient(const TestCertificates& certs, int refuse_upgrades)
    : impl_(std::make_unique<Impl>()) {
  impl_->refuse = refuse_upgrades;
  impl_->tls.use_certificate_chain(asio::buffer(certs.leaf_cert_pem()));
  impl_->tls.use_private_key(asio::buffer(certs.leaf_key_pem()), asio::ssl::context::pem);
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen();
  asio::co_spawn(impl_->io, impl_->accept_loop(), asio::detached);
  impl_->thread = std::thread([io = &impl_->io] { io->run(); });
}

FaultyLeagueClient::~FaultyLeagueClient() {
  impl_->io.stop();
  impl_->thread.join();
}

unsigned short FaultyLeagueClient::port() const { return impl_->acceptor.local_endpoint().port(); }

std::string FaultyLeagueClient::lockfile_text() const {
  return "LeagueClient:4243:" + std::to_string(port()) + ":" + kFaultyPassword + ":https";
}

void FaultyLeagueClient::write_lockfile(const std::filesystem::path& install_dir) const {
  std::ofstream(install_dir / "lockfile", std::ios::binary | std::ios::trunc) << lockfile_text();
}

int FaultyLeagueClient::refused() const { return impl_->refused; }
int FaultyLeagueClient::accepted() const { return impl_->accepted; }
int FaultyLeagueClient::rest_answers() const { return impl_->rest_answers; }

}  // namespace tarnwick::test
