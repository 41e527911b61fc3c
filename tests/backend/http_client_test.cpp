/*
 * Tests net::HttpClient against a local PeerServer that records each request it receives and
 * answers with a scripted Reply. The fixture owns the Runtime and the peer. make_client builds a
 * client on the runtime's executor, and fetch blocks the test thread until one send finishes. The
 * tests cover status and header handling, what goes on the wire, redirects, timeouts, broken
 * answers, proxy choice from environment variables, gzip decoding, body caps, TLS trust,
 * concurrency, which executor resumes the caller, and ending a request by cancellation or by
 * destroying the client. ScopedEnv keeps proxy variables that a test sets from leaking into later
 * tests.
 */
#include "net/http_client.hpp"

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_future.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "peers/peer_server.hpp"
#include "peers/test_certs.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick::http_client_test {
namespace {

using namespace std::chrono_literals;
using net::HttpClient;
using net::HttpClientOptions;
using net::HttpRequest;
using net::HttpResponse;
using test::PeerServer;
using test::Reply;

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // Saves the value from before this call, or nullopt if the variable was unset, before
  // overwriting it. Setting the same name twice therefore saves both the original value and the
  // first new one.
  void set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    ::setenv(name, value.c_str(), 1);
  }
  // Unwinds in reverse so the oldest saved value is applied last. Example: x is unset, then
  // set("x","a") and set("x","b") save nullopt and "a"; unwinding first sets x to "a" and then
  // unsets it, which leaves x as it was.
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
  }

 private:
  // Each entry is a name and its prior value; nullopt means the variable must be removed again
  // rather than set to an empty string.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Members are destroyed in reverse order, so the peer stops before the runtime whose executor the
// clients run on.
class HttpClientTest : public ::testing::Test {
 protected:
  // On failure this records the creation error as a non-fatal test failure and returns nullptr
  // instead of throwing.
  std::shared_ptr<HttpClient> make_client(HttpClientOptions options = {}) {
    auto client = HttpClient::create(runtime.executor(), std::move(options));
    if (!client) ADD_FAILURE() << client.error();
    return client.value_or(nullptr);
  }

  // Drives the awaitable from send to completion on the runtime. A successful Result means a
  // response arrived, whatever its HTTP status.
  Result<HttpResponse> fetch(HttpClient& client, HttpRequest request) {
    return runtime.block_on(client.send(std::move(request)));
  }

  // Leaves the method at the request's default; the routes registered with "GET" and fetched
  // through this helper depend on that default.
  HttpRequest get(std::string_view path) { return HttpRequest{.url = peer.base_url() + std::string(path)}; }

  Runtime runtime{2, 1};
  PeerServer peer;
};

// Status codes 404 and 500 come back as successful Results with ok() false. Only a failed transfer
// becomes an error.
TEST_F(HttpClientTest, StatusAndHeadersAreValuesNotErrors) {
  auto client = make_client();
  for (unsigned status : {200u, 204u, 404u, 500u}) {
    SCOPED_TRACE(status);
    std::string path = "/status/" + std::to_string(status);
    Reply reply = Reply::text(status == 204 ? "" : "body " + std::to_string(status), status);
    reply.headers.emplace_back("X-Peer-Note", "first");
    reply.headers.emplace_back("X-Peer-Note", "second");
    peer.on("GET", path, reply);

    auto response = fetch(*client, get(path));
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->status, static_cast<long>(status));
    EXPECT_EQ(response->ok(), status < 300);
    EXPECT_EQ(response->body, reply.body);
    EXPECT_EQ(response->header("x-peer-note"), "first");  // look-up ignores case; first wins
    EXPECT_EQ(response->header("Content-Type"), "text/plain; charset=utf-8");
    // The full header list keeps the peer's spelling and both duplicate values, even though
    // header() returns only the first.
    EXPECT_EQ(std::ranges::count(response->headers, std::pair<std::string, std::string>{"X-Peer-Note", "second"}), 1);
    EXPECT_FALSE(response->header("X-Missing"));
  }
}

// The catch-all route echoes the method, so each case can confirm that the peer saw the method the
// client sent.
TEST_F(HttpClientTest, SendsMethodTargetBodyAndHeaders) {
  auto client = make_client({.user_agent = "Tarnwick/9.9 (test)"});
  peer.on([](const test::RecordedRequest&) { return true; },
          [](const test::RecordedRequest& r) { return Reply::text("seen " + r.method); });

  struct Case {
    std::string method;
    std::optional<std::string> body;
    std::optional<std::string> content_type;
  };
  // Cases pair bodies with and without an explicit Content-Type. The no-body POST checks that the
  // client sends no body and no type of its own.
  const Case cases[] = {
      {"POST", R"({"a":1})", "application/json"},
      {"POST", std::nullopt, std::nullopt},
      {"PUT", "raw bytes", std::nullopt},
      {"PATCH", "[]", "application/json"},
      {"DELETE", std::nullopt, std::nullopt},
      {"GET", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.body.value_or("(no body)"));
    // Cleared for each case so that seen holds only this case's single request.
    peer.clear_requests();
    // The query and the %20 escape must reach the peer byte for byte, with no re-encoding.
    HttpRequest request{.method = c.method, .url = peer.base_url() + "/items/7?full=1&x=%20y"};
    request.headers = {{"Authorization", "Bearer token-1"}, {"X-Custom", "v"}};
    if (c.content_type) request.headers.emplace_back("Content-Type", *c.content_type);
    request.body = c.body;

    auto response = fetch(*client, request);
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->body, "seen " + c.method);

    auto seen = peer.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, c.method);
    EXPECT_EQ(seen[0].target, "/items/7?full=1&x=%20y");
    EXPECT_EQ(seen[0].body, c.body.value_or(""));
    EXPECT_EQ(seen[0].header("Authorization"), "Bearer token-1");
    EXPECT_EQ(seen[0].header("X-Custom"), "v");
    EXPECT_EQ(seen[0].header("User-Agent"), "Tarnwick/9.9 (test)");
    // No invented form type and no "100 Continue" wait.
    EXPECT_EQ(seen[0].header("Content-Type"), c.content_type);
    EXPECT_FALSE(seen[0].header("Expect"));
    // For POST the length is sent even when there is no body, so the no-body case expects "0".
    if (c.method == "POST") {
      EXPECT_EQ(seen[0].header("Content-Length"), std::to_string(c.body.value_or("").size()));
    }
  }
}

// The 302 comes back as the response. The peer sees exactly one request, so /elsewhere is never
// fetched.
TEST_F(HttpClientTest, DoesNotFollowRedirects) {
  auto client = make_client();
  Reply moved = Reply::text("moved", 302);
  moved.headers.emplace_back("Location", "/elsewhere");
  peer.on("GET", "/old", moved);
  peer.on("GET", "/elsewhere", Reply::text("followed"));

  auto response = fetch(*client, get("/old"));
  ASSERT_TRUE(response) << response.error();
  EXPECT_EQ(response->status, 302);
  EXPECT_EQ(response->header("Location"), "/elsewhere");
  EXPECT_EQ(peer.requests().size(), 1u);
}

TEST_F(HttpClientTest, SlowPeerTimesOutWithTimeoutError) {
  Reply slow = Reply::text("late");
  slow.delay = 5s;
  peer.on("GET", "/slow", slow);

  // Per request, and the client's default when the request names none.
  auto client = make_client();
  auto short_default = make_client({.default_timeout = 200ms});
  struct Case {
    HttpClient* client;
    std::chrono::milliseconds timeout;
  };
  // The first case sets a 200ms timeout on the request. The second sets 0ms, which falls back to
  // the client's 200ms default.
  for (auto [c, timeout] : {Case{client.get(), 200ms}, Case{short_default.get(), 0ms}}) {
    HttpRequest request = get("/slow");
    request.timeout = timeout;
    auto started = std::chrono::steady_clock::now();
    auto response = fetch(*c, request);
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error(), net::kTimeoutError);
    // A bound well under the peer's 5s delay shows that the client's timer ended the wait, not the
    // peer.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
  }
}

// A connection closed before any head arrives is a plain error: neither a timeout nor a cut-off
// answer.
TEST_F(HttpClientTest, DroppedConnectionAndClosedPortAreErrors) {
  auto client = make_client();
  peer.on("GET", "/drop", Reply::dropped());
  auto dropped = fetch(*client, get("/drop"));
  ASSERT_FALSE(dropped);
  EXPECT_NE(dropped.error(), net::kTimeoutError);
  EXPECT_FALSE(dropped.error().empty());
  EXPECT_FALSE(net::is_cut_off(dropped.error())) << "no head came, so nothing was cut off";

  // A head and half a body: an error that says the answer broke off.
  Reply half = Reply::json(R"({"padding":"0123456789012345678901234567890123456789"})");
  // cut_off makes the peer send the head and only part of the body.
  half.cut_off = true;
  peer.on("GET", "/half", half);
  auto cut = fetch(*client, get("/half"));
  ASSERT_FALSE(cut);
  EXPECT_TRUE(cut.error().starts_with("answer cut off: ")) << cut.error();
  // Asked for, the head comes with the body's error and none of its bytes.
  HttpRequest keep_head = get("/half");
  // With this flag the Result succeeds and carries the status and headers. The failure moves to
  // body_error, and none of the partial body is kept.
  keep_head.keep_head_on_body_error = true;
  auto head = fetch(*client, keep_head);
  ASSERT_TRUE(head) << head.error();
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->header("Content-Type"), "application/json");
  ASSERT_TRUE(head->body_error);
  EXPECT_TRUE(head->body_error->starts_with("answer cut off: ")) << *head->body_error;
  EXPECT_EQ(head->body, "");

  auto refused = fetch(*client, HttpRequest{.url = "http://127.0.0.1:9/"});
  ASSERT_FALSE(refused);
  EXPECT_FALSE(refused.error().empty());
}

TEST_F(HttpClientTest, LoopbackBypassesEnvironmentProxy) {
  peer.on("GET", "/direct", Reply::text("direct"));
  ScopedEnv env;
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
    env.set(name, "http://127.0.0.1:9");
  env.set("no_proxy", "example.test");  // merged with, not replacing, the loopback hosts

  auto client = make_client();
  for (std::string host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    auto response = fetch(*client, HttpRequest{.url = "http://" + host + ":" + std::to_string(peer.port()) + "/direct"});
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->body, "direct");
  }
}

TEST_F(HttpClientTest, OtherHostsGoThroughEnvironmentProxy) {
  // The peer plays the proxy: it sees the absolute target.
  peer.on([](const test::RecordedRequest& r) { return r.target.starts_with("http://"); },
          [](const test::RecordedRequest&) { return Reply::text("via proxy"); });
  ScopedEnv env;
  env.set("http_proxy", peer.base_url());
  // no_proxy is emptied so that nothing exempts the invalid host from the proxy. The proxy then
  // receives the absolute-form target checked below.
  env.set("no_proxy", "");
  auto client = make_client();

  auto response = fetch(*client, HttpRequest{.url = "http://tarnwick.invalid/data?x=1"});
  ASSERT_TRUE(response) << response.error();
  EXPECT_EQ(response->body, "via proxy");
  ASSERT_EQ(peer.requests().size(), 1u);
  EXPECT_EQ(peer.requests()[0].target, "http://tarnwick.invalid/data?x=1");

  // With environment proxies turned off, the direct connection fails and the peer's count stays at
  // one, so the proxy carried nothing.
  auto without_proxy = make_client({.use_env_proxy = false});
  auto direct = fetch(*without_proxy, HttpRequest{.url = "http://127.0.0.1:9/"});
  EXPECT_FALSE(direct);
  EXPECT_EQ(peer.requests().size(), 1u);
}

// About 2000 repetitive lines compress well. The client must return the decoded text while still
// reporting the Content-Encoding header, and it must offer both gzip and br.
TEST_F(HttpClientTest, DecodesGzipAndAdvertisesBrotli) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of a compressible body\n";
  Reply reply = Reply::json(text);
  reply.gzip = true;
  peer.on("GET", "/gz", reply);

  auto client = make_client();
  auto response = fetch(*client, get("/gz"));
  ASSERT_TRUE(response) << response.error();
  EXPECT_EQ(response->body, text);
  EXPECT_EQ(response->header("Content-Encoding"), "gzip");
  auto accept = peer.requests().at(0).header("Accept-Encoding").value_or("");
  EXPECT_NE(accept.find("gzip"), std::string::npos) << accept;
  EXPECT_NE(accept.find("br"), std::string::npos) << accept;
}

TEST_F(HttpClientTest, CapsDecodedBodySize) {
  auto plain = [](std::size_t size) { return Reply::text(std::string(size, 'x')); };
  auto zipped = [](std::size_t size) {
    Reply r = Reply::text(std::string(size, '0'));
    r.gzip = true;  // a few hundred bytes on the wire
    return r;
  };
  struct Case {
    const char* name;
    Reply reply;
    std::size_t client_cap;
    std::size_t request_cap;
    bool fits;
  };
  // A request cap of 0 falls back to the client cap, and a client cap of 0 falls back to
  // kMaxJsonBody. Example: 600 bytes with a client cap of 500 and no request cap fails, while a
  // request cap of 1000 overrides the 500 and it fits. 1000 bytes fit a cap of 1000 and 1001 do
  // not, so the cap is inclusive. The zipped cases show the cap applies to the decoded size, not
  // the bytes on the wire.
  const Case cases[] = {
      {"exactly at the cap", plain(1000), 0, 1000, true},
      {"one byte over", plain(1001), 0, 1000, false},
      {"large body far over", plain(4 << 20), 0, 64 << 10, false},
      {"small on the wire, large decoded", zipped(200000), 0, 10000, false},
      {"client default cap", plain(600), 500, 0, false},
      {"request cap above client default", plain(600), 500, 1000, true},
      {"JSON cap by default", zipped(net::kMaxJsonBody + 1), 0, 0, false},
      {"image cap", zipped(net::kMaxImageBody + 1), 0, net::kMaxImageBody, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peer.on("GET", "/sized", c.reply);
    HttpClientOptions options;
    // Set only when nonzero so that HttpClientOptions otherwise keeps its own default.
    if (c.client_cap) options.max_body = c.client_cap;
    auto client = make_client(options);
    HttpRequest request = get("/sized");
    request.max_body = c.request_cap;
    auto response = fetch(*client, request);
    if (c.fits) {
      ASSERT_TRUE(response) << response.error();
      EXPECT_EQ(response->body.size(), c.reply.body.size());
    } else {
      ASSERT_FALSE(response);
      EXPECT_EQ(response.error(), net::kBodyTooLargeError);
      // The head came: a caller that asks for it gets it with the reason.
      request.keep_head_on_body_error = true;
      auto head = fetch(*client, request);
      ASSERT_TRUE(head) << head.error();
      EXPECT_EQ(head->status, 200);
      EXPECT_EQ(head->body_error, std::string(net::kBodyTooLargeError));
      EXPECT_EQ(head->body, "");
    }
  }
}

// Trusted-root cases succeed by address and by name. The untrusted root fails even with the host
// check off, so chain verification does not depend on verify_host. An empty ca_file fails as well.
// A non-timeout error shows that the handshake rejected the peer promptly.
TEST_F(HttpClientTest, HttpsTrustsOnlyTheGivenRoot) {
  test::TestCertificates certs;
  test::TestCertificates other("Untrusted Test Root");
  PeerServer secure(certs);
  secure.on("GET", "/hello", Reply::text("secret"));
  std::string port = std::to_string(secure.port());

  struct Case {
    const char* name;
    std::string ca_file;
    std::string host;
    bool verify_host;
    bool ok;
  };
  const Case cases[] = {
      {"test root, by address", certs.root_file().string(), "127.0.0.1", true, true},
      {"test root, by name", certs.root_file().string(), "localhost", true, true},
      {"untrusted root", other.root_file().string(), "127.0.0.1", true, false},
      {"untrusted root, host check off", other.root_file().string(), "127.0.0.1", false, false},
      {"system roots", "", "127.0.0.1", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto client = make_client({.ca_file = c.ca_file, .verify_host = c.verify_host});
    auto response = fetch(*client, HttpRequest{.url = "https://" + c.host + ":" + port + "/hello"});
    if (c.ok) {
      ASSERT_TRUE(response) << response.error();
      EXPECT_EQ(response->body, "secret");
    } else {
      ASSERT_FALSE(response);
      EXPECT_NE(response.error(), net::kTimeoutError);
    }
  }
}

// Both HTTPS proxy variables point at a port that cannot carry the request, so success means the
// loopback HTTPS peer was reached directly.
TEST_F(HttpClientTest, HttpsPeerIsReachedDirectlyDespiteProxy) {
  test::TestCertificates certs;
  PeerServer secure(certs);
  secure.on("GET", "/x", Reply::text("ok"));
  ScopedEnv env;
  env.set("https_proxy", "http://127.0.0.1:9");
  env.set("HTTPS_PROXY", "http://127.0.0.1:9");
  auto client = make_client({.ca_file = certs.root_file().string()});
  auto response = fetch(*client, HttpRequest{.url = secure.base_url() + "/x"});
  ASSERT_TRUE(response) << response.error();
  EXPECT_EQ(response->body, "ok");
}

// create refuses both a missing file and a readable file that holds no certificate.
TEST_F(HttpClientTest, CreateFailsOnUnreadableOrEmptyCaFile) {
  EXPECT_FALSE(HttpClient::create(runtime.executor(), {.ca_file = "/nonexistent/root.pem"}));
  auto not_pem = std::filesystem::temp_directory_path() / "tarnwick-not-a-cert.txt";
  std::ofstream(not_pem) << "hello";
  EXPECT_FALSE(HttpClient::create(runtime.executor(), {.ca_file = not_pem.string()}));
  std::filesystem::remove(not_pem);
}

// Sixteen requests with a 300ms delay each would take 4800ms one after another. Finishing under
// 2400ms shows that the transfers overlap.
TEST_F(HttpClientTest, RunsRequestsConcurrently) {
  constexpr int kCount = 16;
  constexpr auto kDelay = 300ms;
  peer.on([](const test::RecordedRequest& r) { return r.path().starts_with("/n/"); },
          [kDelay](const test::RecordedRequest& r) {
            Reply reply = Reply::text(std::string(r.path()));
            reply.delay = kDelay;
            return reply;
          });
  auto client = make_client();

  auto started = std::chrono::steady_clock::now();
  std::vector<std::future<Result<HttpResponse>>> results;
  for (int i = 0; i < kCount; ++i)
    results.push_back(asio::co_spawn(runtime.executor(), client->send(get("/n/" + std::to_string(i))), asio::use_future));
  for (int i = 0; i < kCount; ++i) {
    auto response = results[i].get();
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->body, "/n/" + std::to_string(i));  // each answer reaches its own caller
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, kDelay * kCount / 2);
}

TEST_F(HttpClientTest, ResumesOnTheCallersExecutor) {
  peer.on("GET", "/where", Reply::text("here"));
  // The context outlives the client: the curl thread may still be inside its
  // post into the context when the answer has already been handled, and
  // only the client's end joins that thread.
  asio::io_context own;
  auto client = make_client();
  // The guard keeps own.run() from returning for lack of work before the coroutine is spawned onto
  // it.
  auto guard = asio::make_work_guard(own);
  std::thread own_thread([&] { own.run(); });

  auto resumed_on = asio::co_spawn(
      own,
      [&]() -> asio::awaitable<std::thread::id> {
        auto response = co_await client->send(get("/where"));
        EXPECT_TRUE(response);
        co_return std::this_thread::get_id();
      },
      asio::use_future);
  // After the send, the coroutine resumed on own_thread, the thread that runs the context that
  // started it, not a runtime thread.
  EXPECT_EQ(resumed_on.get(), own_thread.get_id());
  guard.reset();
  own_thread.join();
}

TEST_F(HttpClientTest, CancellingTheAwaitEndsTheTransfer) {
  Reply slow = Reply::text("late");
  slow.delay = 10s;
  peer.on("GET", "/slow", slow);
  auto client = make_client();

  auto started = std::chrono::steady_clock::now();
  auto winner = runtime.block_on([&]() -> asio::awaitable<std::size_t> {
    using namespace asio::experimental::awaitable_operators;
    asio::steady_timer timer(co_await asio::this_coro::executor, 100ms);
    // The || operator completes with whichever side finishes first and cancels the other. The
    // 100ms timer, at index 1, wins over the 10s reply.
    auto result = co_await (client->send(get("/slow")) || timer.async_wait(asio::use_awaitable));
    co_return result.index();
  }());
  EXPECT_EQ(winner, 1u);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);

  // Cancelled directly, the awaiting task still gets an answer.
  asio::cancellation_signal signal;
  auto pending = asio::co_spawn(runtime.executor(), client->send(get("/slow")),
                                asio::bind_cancellation_slot(signal.slot(), asio::use_future));
  // Waits for two recorded requests, the raced one above plus this one, so the signal fires only
  // after this transfer has reached the peer.
  ASSERT_TRUE(peer.wait_for_requests(2));
  // Emitted from the runtime's executor, where the spawned send runs, rather than from the test
  // thread.
  asio::post(runtime.executor(), [&] { signal.emit(asio::cancellation_type::terminal); });
  ASSERT_EQ(pending.wait_for(3s), std::future_status::ready);
  auto response = pending.get();
  ASSERT_FALSE(response);
  // The cancelled send still completes, with the error "request cancelled", well within 3s rather
  // than after the 10s delay.
  EXPECT_EQ(response.error(), "request cancelled");
}

TEST_F(HttpClientTest, DestroyingTheClientEndsPendingRequests) {
  Reply slow = Reply::text("late");
  slow.delay = 10s;
  peer.on("GET", "/slow", slow);
  auto client = make_client();
  HttpClient* raw = client.get();
  // The send starts from a raw pointer so that the test's shared_ptr can be reset while the
  // request is pending.
  auto pending = asio::co_spawn(runtime.executor(), raw->send(get("/slow")), asio::use_future);
  ASSERT_TRUE(peer.wait_for_requests(1));

  // Releasing the test's handle must finish the pending send with "HTTP client stopped" within 3s,
  // not after the peer's 10s delay.
  client.reset();
  ASSERT_EQ(pending.wait_for(3s), std::future_status::ready);
  auto response = pending.get();
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error(), "HTTP client stopped");
}

}  // namespace
}  // namespace tarnwick::http_client_test
