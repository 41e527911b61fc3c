/*
 * Serves the browser-test harness on one loopback port. An accept coroutine spawns one session per
 * connection, each on its own strand. Each session reads requests, routes them by the lowercased
 * Host name to the page, command, dialog, event or image handlers, and writes the answer. Commands
 * and image fetches are posted to the options' shell executor, and their results are posted back
 * to the waiting session's executor. The Impl holds the options, the io_context run by two
 * threads, the acceptor, and the page origins used by the CORS and bridge checks; the constructor
 * sets these origins before any session starts.
 */
#include "harness/harness_server.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <thread>
#include <vector>

#include "app/app_config.hpp"
#include "core/json/json.hpp"
#include "page/bridge.hpp"
#include "page/resolver.hpp"
#include "runtime/runtime.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick::harness {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;
// Makes each awaited operation return its error as a tuple element instead of throwing, so every
// handler below checks the error itself.
constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

struct HarnessServer::Impl {
  explicit Impl(HarnessOptions o) : options(std::move(o)) {}

  HarnessOptions options;
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::vector<std::thread> threads;
  std::vector<std::string> page_origins;  // without and with the port
  // Views into page_origins, in the form that bridge_allows and the origin lookups take; they stay
  // valid only while page_origins is not reassigned.
  std::vector<std::string_view> origin_views;
  // Chosen by the system at bind; it is 0 until the constructor reads it back from the acceptor.
  unsigned short port = 0;
};

namespace {

using Impl = HarnessServer::Impl;

// Drops any ':port' and lowercases, so 'IPC.localhost:8080' becomes 'ipc.localhost'; a Host with
// no colon is kept whole, since find gives npos and substr then takes everything.
std::string host_name(std::string_view host) {
  return text::ascii_lower(host.substr(0, host.find(':')));
}

// Strips the query, so '/a?b=1' becomes '/a'; a target with no '?' is kept whole.
std::string_view path_of(std::string_view target) { return target.substr(0, target.find('?')); }

// The view points into the request's header storage, so it is valid only while the request lives
// and its fields are unchanged.
std::optional<std::string_view> field(const Request& request, std::string_view name) {
  auto it = request.find(name);
  if (it == request.end()) return std::nullopt;
  return std::string_view(it->value().data(), it->value().size());
}

// Builds an HTTP/1.1 answer (version 11); an empty content_type leaves the header unset, as the
// 204 answers need.
Response answer(unsigned status, std::string_view content_type, std::string body) {
  Response response{static_cast<http::status>(status), 11};
  if (!content_type.empty()) response.set(http::field::content_type, content_type);
  response.body() = std::move(body);
  return response;
}

Response from_http(const page::HttpAnswer& a) { return answer(a.status, a.content_type, a.body); }

// Only GET reaches the asset lookup, and the query is dropped before resolving. A resolve failure
// answers 500 with the error text as the body, and the policy header is set only when the asset
// carries one.
Response serve_page(Impl& impl, const Request& request) {
  if (request.method() != http::verb::get) return from_http(page::method_not_allowed_answer());
  const std::string_view target(request.target().data(), request.target().size());
  auto asset = page::resolve_asset(*impl.options.page, path_of(target), impl.options.policy);
  if (!asset) return answer(500, "text/plain; charset=utf-8", asset.error());
  Response response = answer(200, asset->content_type, std::move(asset->body));
  if (asset->csp) response.set("Content-Security-Policy", *asset->csp);
  return response;
}

// Hands one command to the harness's main thread; the awaitable answers it.
// (A plain function, not a coroutine: the g++ 12 note in runtime/runtime.hpp.)
Task<Reply> run_command(Impl& impl, std::string name, CommandBody body) {
  // Suspends the caller until the command handler on the shell executor calls its responder. The
  // completion handler is moved into a shared_ptr so that the copyable lambdas below can share it.
  // The reply is posted to the handler's associated executor, so the coroutine resumes on its
  // session strand and not on the shell thread.
  return asio::async_initiate<decltype(asio::use_awaitable), void(Reply)>(
      [&impl, name = std::move(name), body = std::move(body)](auto handler) mutable {
        auto done = std::make_shared<decltype(handler)>(std::move(handler));
        asio::post(impl.options.shell, [&impl, done, name = std::move(name), body = std::move(body)]() mutable {
          impl.options.commands(CommandRequest{std::move(name), std::move(body),
                                               [done](Reply reply) {
                                                 auto ex = asio::get_associated_executor(*done);
                                                 asio::post(ex, [done, reply = std::move(reply)]() mutable {
                                                   std::move (*done)(std::move(reply));
                                                 });
                                               },
                                               impl.options.app});
        });
      },
      asio::use_awaitable);
}

// Uses the same hand-off as run_command for one image path: the images callback runs on the shell
// executor, and its answer is posted back to the awaiting session.
Task<ImageAnswer> fetch_image(Impl& impl, std::string path) {
  return asio::async_initiate<decltype(asio::use_awaitable), void(ImageAnswer)>(
      [&impl, path = std::move(path)](auto handler) mutable {
        auto done = std::make_shared<decltype(handler)>(std::move(handler));
        asio::post(impl.options.shell, [&impl, done, path = std::move(path)]() mutable {
          impl.options.images(impl.options.app, std::move(path), [done](ImageAnswer image) {
            auto ex = asio::get_associated_executor(*done);
            asio::post(ex, [done, image = std::move(image)]() mutable { std::move (*done)(std::move(image)); });
          });
        });
      },
      asio::use_awaitable);
}

// The harness has no window: the page's window operations do nothing.
Reply window_operation(const std::string& operation) {
  // is_maximized is answered before the allow-list check, so it always gives false. Any other
  // allowed operation does nothing and answers null, and one the config does not allow answers as
  // an unknown command under window/.
  if (operation == "is_maximized") return std::string("false");
  if (!app_config().allows_window_operation(operation)) return fail(command_not_found("window/" + operation));
  return null_reply();
}

// The Origin is compared exactly with the two page origins, and only a match gets CORS headers.
// Every answer, refused or not, goes through with_cors, so each one is marked no-store.
Task<Response> serve_ipc(Impl& impl, const Request& request) {
  const auto origin = field(request, "Origin");
  const bool page_origin = origin && std::ranges::find(impl.origin_views, *origin) != impl.origin_views.end();
  auto with_cors = [&](Response response) {
    response.set(http::field::cache_control, "no-store");
    if (page_origin) {
      response.set(http::field::access_control_allow_origin, *origin);
      response.set(http::field::vary, "Origin");
    }
    return response;
  };

  // A preflight is refused unless it comes from a page origin. Otherwise it answers 204, allowing
  // POST with the Content-Type and invoke-key headers, and lets the browser cache this for 600
  // seconds.
  if (request.method() == http::verb::options) {
    if (!page_origin) co_return with_cors(from_http(page::forbidden_answer()));
    Response response = answer(204, "", {});
    response.set(http::field::access_control_allow_methods, "POST");
    response.set(http::field::access_control_allow_headers, "Content-Type, " + std::string(page::invoke_key_header));
    response.set(http::field::access_control_max_age, "600");
    co_return with_cors(std::move(response));
  }
  // The bridge check runs before the method check, so a non-POST without the right key or origin
  // is refused rather than told its method is wrong.
  const page::BridgeRequest checked{origin, field(request, page::invoke_key_header), true};
  if (!page::bridge_allows(checked, impl.options.invoke_key, impl.origin_views)) {
    co_return with_cors(from_http(page::forbidden_answer()));
  }
  if (request.method() != http::verb::post) co_return with_cors(from_http(page::method_not_allowed_answer()));

  const std::string_view target(request.target().data(), request.target().size());
  auto bridged = page::bridge_target(path_of(target));
  // Window operations are answered here without going to the shell executor; every other target is
  // treated as a command.
  if (bridged.kind == page::BridgeTarget::Kind::Window) {
    co_return with_cors(from_http(page::answer_for(window_operation(bridged.name))));
  }
  // A missing Content-Type is passed on as empty, and a body the bridge cannot read answers as a
  // failed reply rather than as an HTTP error.
  auto body = page::command_body(field(request, "Content-Type").value_or(""), request.body());
  if (!body) co_return with_cors(from_http(page::answer_for(fail(body.error()))));
  Reply reply = co_await run_command(impl, std::move(bridged.name), std::move(*body));
  co_return with_cors(from_http(page::answer_for(reply)));
}

Task<Response> serve_image(Impl& impl, const Request& request) {
  // An empty path is sent as '/'. No Content-Type is set here, so it comes from the image answer's
  // own headers, which are copied as given.
  if (request.method() != http::verb::get) co_return from_http(page::method_not_allowed_answer());
  std::string path(path_of(std::string_view(request.target().data(), request.target().size())));
  if (path.empty()) path = "/";
  ImageAnswer image = co_await fetch_image(impl, std::move(path));
  Response response = answer(image.status, "", std::move(image.body));
  for (const auto& [name, value] : image.headers) response.set(name, value);
  co_return response;
}

// /__dialogs on ipc.localhost: the browser tests' hand on the file dialogs.
Response serve_dialogs(Impl& impl, const Request& request) {
  // With no scripted dialogs, every method answers 404. A POST queues one answer per array
  // element, in order: a string is a path, and any other element is a cancel. Every other method
  // lists the recorded requests.
  auto& dialogs = impl.options.dialogs;
  if (!dialogs) return answer(404, "text/plain; charset=utf-8", "No scripted dialogs");
  if (request.method() == http::verb::post) {
    auto answers = json::read_strict(request.body());
    // An unreadable body or a value that is not an array answers 400 and queues nothing.
    if (!answers || !answers->is_array()) return answer(400, "text/plain; charset=utf-8", "Expected a JSON array");
    for (const auto& path : answers->as_array())
      dialogs->answer(path.is_string() ? std::optional<std::string>(path.as_string()) : std::nullopt);
    return answer(204, "", "");
  }
  boost::json::array asked;
  for (const auto& r : dialogs->requests())
    asked.push_back(boost::json::object{{"mode", r.mode == platform::FileDialogMode::Save ? "save" : "open"},
                                        {"title", r.title},
                                        {"filter", r.filter_pattern},
                                        {"proposedName", r.proposed_name}});
  return answer(200, "application/json", json::write(asked));
}

// GET /__events on ipc.localhost: holds the connection and writes each event.
Task<void> serve_events(Impl& impl, beast::tcp_stream& stream, const Request& request) {
  const auto origin = field(request, "Origin");
  const bool page_origin = origin && std::ranges::find(impl.origin_views, *origin) != impl.origin_views.end();
  // A request with no Origin is served; only a foreign Origin is refused, and that connection is
  // closed after the refusal.
  if (origin && !page_origin) {
    Response refused = from_http(page::forbidden_answer());
    refused.keep_alive(false);
    refused.prepare_payload();
    co_await http::async_write(stream, refused, use_tuple);
    co_return;
  }
  // Subscribed before the head goes out: a reader that has the head misses
  // no event emitted after it (events in between wait in the queue).
  auto ex = co_await asio::this_coro::executor;
  // The timer is shared so that the subscriber's wake-up can hold only a weak reference, and a
  // late event after this coroutine has ended does nothing. The cancel is posted to the session's
  // strand executor, so it runs in order with the wait.
  auto timer = std::make_shared<asio::steady_timer>(ex);
  auto subscriber = std::make_shared<EventSubscriber>([ex, weak = std::weak_ptr(timer)] {
    asio::post(ex, [weak] {
      if (auto t = weak.lock()) t->cancel();
    });
  });
  impl.options.events->subscribe(subscriber);
  // The head is written raw rather than through beast, because the body has no length and ends
  // only when the connection closes.
  std::string head =
      "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\nConnection: close\r\n";
  if (page_origin) head += "Access-Control-Allow-Origin: " + std::string(*origin) + "\r\n";
  head += "\r\n";
  auto [head_error, head_size] = co_await asio::async_write(stream.socket(), asio::buffer(head), use_tuple);
  if (head_error) co_return;
  // Each pass sends every queued message in one write. With nothing queued, it waits up to 15
  // seconds; a cancelled wait means an event has arrived, so the loop goes round to take it.
  for (;;) {
    std::string out;
    for (auto& message : subscriber->take()) out += message;
    if (out.empty()) {
      // A comment now and then notices a reader that has gone away.
      timer->expires_after(std::chrono::seconds(15));
      auto [wait_error] = co_await timer->async_wait(use_tuple);
      if (wait_error) continue;  // woken: events are waiting
      // Lines starting with ':' are ignored by event-stream readers; once the reader has gone, the
      // write fails and ends the loop.
      out = ": keep-alive\n\n";
    }
    auto [write_error, written] = co_await asio::async_write(stream.socket(), asio::buffer(out), use_tuple);
    if (write_error) co_return;
  }
}

// A body past the channel's limit: the page learns why, and the rest of the
// body is read and dropped (not kept) so the answer is not lost to a reset.
Task<void> refuse_large_body(Impl& impl, beast::tcp_stream& stream, const Request& request) {
  // CORS and no-store are set by hand here, since with_cors is local to serve_ipc.
  Response response = from_http(page::body_too_large_answer());
  const auto origin = field(request, "Origin");
  if (origin && std::ranges::find(impl.origin_views, *origin) != impl.origin_views.end()) {
    response.set(http::field::access_control_allow_origin, *origin);
    response.set(http::field::vary, "Origin");
  }
  response.set(http::field::cache_control, "no-store");
  response.keep_alive(false);
  response.prepare_payload();
  auto [write_error, written] = co_await http::async_write(stream, response, use_tuple);
  if (write_error) co_return;
  // The drain stops at the peer's close, at any read error, or when this 10-second stream expiry
  // fires, whichever comes first.
  stream.expires_after(std::chrono::seconds(10));
  // A 64 KiB scratch buffer; each read overwrites it, so nothing of the body is kept.
  std::array<char, 64 * 1024> sink;
  for (;;) {
    auto [drain_error, drained] = co_await stream.async_read_some(asio::buffer(sink), use_tuple);
    if (drain_error) break;
  }
  beast::error_code ignored;
  // Errors are ignored, since the peer may already have closed the socket.
  stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
}

Task<void> session(Impl& impl, tcp::socket socket) {
  beast::tcp_stream stream(std::move(socket));
  beast::flat_buffer buffer;
  for (;;) {
    // A fresh parser for each request applies the body limit per request. The flat buffer is kept
    // across requests because it may already hold the start of the next one.
    http::request_parser<http::string_body> parser;
    parser.body_limit(page::max_command_body);
    auto [read_error, read_size] = co_await http::async_read(stream, buffer, parser, use_tuple);
    // Only a parsed head can say its body is too long, so its fields are in.
    if (read_error == http::error::body_limit) {
      co_await refuse_large_body(impl, stream, parser.get());
      co_return;
    }
    if (read_error) co_return;
    Request request = parser.release();
    // A missing Host becomes empty and falls through to the 'Unknown host' 404.
    const std::string host = host_name(field(request, "Host").value_or(""));
    const std::string_view target(request.target().data(), request.target().size());

    // The event stream holds the connection until it ends, so the session returns instead of
    // reading another request.
    if (host == "ipc.localhost" && path_of(target) == "/__events" && request.method() == http::verb::get) {
      co_await serve_events(impl, stream, request);
      co_return;
    }
    Response response;
    // The order matters: /__dialogs is tested before the general ipc.localhost route, which would
    // otherwise take it as a command.
    if (host == "tarnwick.localhost") response = serve_page(impl, request);
    else if (host == "ipc.localhost" && path_of(target) == "/__dialogs") response = serve_dialogs(impl, request);
    else if (host == "ipc.localhost") response = co_await serve_ipc(impl, request);
    else if (host == "ddimg.localhost") response = co_await serve_image(impl, request);
    else response = answer(404, "text/plain; charset=utf-8", "Unknown host");
    // The connection is kept open only if the client asked for that; prepare_payload then sets
    // Content-Length from the body.
    response.keep_alive(request.keep_alive());
    response.prepare_payload();
    auto [write_error, written] = co_await http::async_write(stream, response, use_tuple);
    if (write_error || !response.keep_alive()) co_return;
  }
}

// Each connection is spawned on a new strand, so one session's steps never overlap on the two
// threads while separate sessions run in parallel. operation_aborted ends the loop, and any other
// accept error is skipped.
Task<void> accept_loop(Impl& impl) {
  for (;;) {
    auto [error, socket] = co_await impl.acceptor.async_accept(use_tuple);
    if (error) {
      if (error == asio::error::operation_aborted) co_return;
      continue;
    }
    asio::co_spawn(asio::make_strand(impl.io), session(impl, std::move(socket)), asio::detached);
  }
}

}  // namespace

HarnessServer::HarnessServer(HarnessOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
  // Binding port 0 lets the system pick a free port. Both page origins are built from that port
  // before the accept loop is spawned, so no session can see them unset.
  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen();
  impl_->port = impl_->acceptor.local_endpoint().port();
  impl_->page_origins = {"http://tarnwick.localhost", "http://tarnwick.localhost:" + std::to_string(impl_->port)};
  impl_->origin_views.assign(impl_->page_origins.begin(), impl_->page_origins.end());
  asio::co_spawn(impl_->io, accept_loop(*impl_), asio::detached);
  // Each thread captures this, so all threads must be joined before impl_ is destroyed, which the
  // destructor does.
  for (int i = 0; i < 2; ++i) impl_->threads.emplace_back([this] { impl_->io.run(); });
}

HarnessServer::~HarnessServer() {
  // stop makes both run calls return without waiting for sessions or the accept loop to finish;
  // the joins complete before impl_ goes away.
  impl_->io.stop();
  for (auto& thread : impl_->threads) thread.join();
}

unsigned short HarnessServer::port() const { return impl_->port; }

}  // namespace tarnwick::harness
