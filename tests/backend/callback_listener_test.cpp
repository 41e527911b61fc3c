// The one-shot sign-in callback listener, spoken to over real sockets.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/asio/write.hpp>

#include <future>
#include <thread>

#include "auth/callback_listener.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick::callback_listener_test {

using namespace std::chrono_literals;
using boost::asio::ip::tcp;

namespace {

// The three result pages come from one template and differ only in title and text.
const std::string kSignedIn = callback_page("You're signed in", "You can close this tab and go back to Tarnwick.");
const std::string kCancelled = callback_page("Sign-in cancelled", "You can close this tab.");
const std::string kFailed = callback_page("Sign-in failed", "Please close this tab and try again from Tarnwick.");
// The outcome error for every failed callback other than a cancel.
constexpr std::string_view kFailure = "Discord sign-in failed. Please try again.";
// Thirty-two characters of letters, digits, '_' and '-'. The cases below reject its 19-character
// prefix and any '.', '~' or '%' added to it.
const std::string kCode = "abcdefghijklmnopqrstuvwxyz_-0123";

// A client like a browser: connects, sends the pieces with a pause between
// them, and reads until the listener closes the connection.
std::string exchange(unsigned short port, std::vector<std::string> pieces,
                     std::chrono::milliseconds pause = 0ms) {
  boost::asio::io_context io;
  tcp::socket socket(io);
  boost::system::error_code ec;
  socket.connect({boost::asio::ip::make_address_v4("127.0.0.1"), port}, ec);
  if (ec) return "connect failed: " + ec.message();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) std::this_thread::sleep_for(pause);
    boost::asio::write(socket, boost::asio::buffer(pieces[i]), ec);
  }
  std::string answer;
  // Write errors are ignored; the read runs until the listener closes the connection, and whatever
  // arrived is returned.
  boost::asio::read(socket, boost::asio::dynamic_buffer(answer), ec);
  return answer;
}

std::string get(std::string_view target) { return "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

// Binds the listener and starts one wait for the callback, whose outcome arrives through the
// future.
struct Listening {
  Runtime runtime{2, 1};
  Result<CallbackListener> listener = CallbackListener::bind(runtime.executor());
  std::future<CallbackOutcome> outcome;

  explicit Listening(std::chrono::milliseconds read_limit = 10s) {
    EXPECT_TRUE(listener) << listener.error();
    outcome = boost::asio::co_spawn(runtime.io(), listener->wait_for_callback(read_limit), boost::asio::use_future);
  }
  unsigned short port() { return *listener->port(); }
  CallbackOutcome result() {
    EXPECT_EQ(outcome.wait_for(10s), std::future_status::ready);
    return outcome.get();
  }
};

}  // namespace

TEST(CallbackPages, AreTheTemplateWithTheirTexts) {
  // The sizes pin the whole template, and 487 reappears as the Content-Length of the cancelled
  // answer.
  EXPECT_EQ(kSignedIn.size(), 509u);
  EXPECT_EQ(kCancelled.size(), 487u);
  EXPECT_EQ(kFailed.size(), 508u);
  EXPECT_EQ(kCancelled,
            "<!doctype html><html><head><meta charset=utf-8><title>Sign-in cancelled</title><style>body{margin:0;"
            "min-height:100vh;display:grid;place-items:center;background:#101A2B;color:#F1F5FA;font:15px/1.5 "
            "'Segoe UI',system-ui,sans-serif}main{padding:32px;border:1px solid #273A5A;border-radius:10px;"
            "background:#16233A;max-width:380px}h1{font-size:20px;margin:0 0 6px}p{margin:0;color:#8A9BB3}</style>"
            "</head><body><main><h1>Sign-in cancelled</h1><p>You can close this tab.</p></main></body></html>");
  EXPECT_EQ(callback_answer(kCancelled),
            "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 487\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\n" +
                kCancelled);
  EXPECT_EQ(not_found_answer(), "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(not_found_answer().size(), 64u);
}

TEST(CallbackRequests, JudgedByTargetAndQuery) {
  struct Case {
    std::string request;
    std::optional<std::string> code;      // the outcome when it is a code
    std::optional<std::string> error;     // the outcome when it is an error
    const std::string* page;              // null: the 404 and the wait goes on
  };
  // A 19-character prefix of kCode is rejected as a code.
  const std::string code19 = kCode.substr(0, 19);
  // The method is not checked, even unreadable bytes in its place, and separators may be tabs,
  // no-break spaces or bare newlines. The path must be exactly /callback followed by '?', case and
  // slash included. A valid code wins over any error. Only a lowercase error=cancelled without a
  // valid code gives CANCELLED. A repeated code is judged by its first value. A bad code, any
  // other error, an empty query or bare keys give the failure page.
  const Case cases[] = {
      {get("/callback?code=" + kCode), kCode, {}, &kSignedIn},
      {"POST /callback?code=" + kCode + " HTTP/1.1\r\n\r\n", kCode, {}, &kSignedIn},
      {get("/callback?state=x&code=" + kCode), kCode, {}, &kSignedIn},
      {get("/callback?error=cancelled&code=" + kCode), kCode, {}, &kSignedIn},
      {get("/callback?code=short&error=cancelled"), {}, "CANCELLED", &kCancelled},
      {get("/callback?code=" + code19), {}, std::string(kFailure), &kFailed},
      {get("/callback?code=" + code19 + "%41"), {}, std::string(kFailure), &kFailed},
      {get("/callback?code=" + kCode + "."), {}, std::string(kFailure), &kFailed},
      {get("/callback?code=" + kCode + "~"), {}, std::string(kFailure), &kFailed},
      {get("/callback?code=short&code=" + kCode), {}, std::string(kFailure), &kFailed},
      {get("/callback?error=access_denied"), {}, std::string(kFailure), &kFailed},
      {get("/callback?error=Cancelled"), {}, std::string(kFailure), &kFailed},
      {get("/callback?"), {}, std::string(kFailure), &kFailed},
      {get("/callback?code&error"), {}, std::string(kFailure), &kFailed},
      {"GET\t/callback?code=" + kCode + "\u00a0HTTP/1.1\n\n", kCode, {}, &kSignedIn},
      {get("/favicon.ico"), {}, {}, nullptr},
      {get("/Callback?code=" + kCode), {}, {}, nullptr},
      {get("/callback"), {}, {}, nullptr},
      {get("/callback/?code=" + kCode), {}, {}, nullptr},
      {"GET", {}, {}, nullptr},
      {"", {}, {}, nullptr},
      {"\xff\xfe /callback?code=" + kCode + " HTTP/1.1\r\n\r\n", kCode, {}, &kSignedIn},
  };
  for (const auto& c : cases) {
    auto judged = judge_callback_request(c.request);
    SCOPED_TRACE(c.request);
    if (!c.page) {
      EXPECT_FALSE(judged.outcome);
      EXPECT_EQ(judged.answer, not_found_answer());
      continue;
    }
    ASSERT_TRUE(judged.outcome);
    if (c.code) {
      EXPECT_EQ(*judged.outcome, *c.code);
    } else {
      EXPECT_EQ(judged.outcome->error(), *c.error);
    }
    EXPECT_EQ(judged.answer, callback_answer(*c.page));
  }
}

TEST(CallbackRequests, QueryParamTakesTheFirstPieceAsSent) {
  EXPECT_EQ(query_param("a=1&code=x%20y&code=z", "code"), "x%20y");
  // Values come back undecoded, and an empty value is an empty string. A key without '=', a key in
  // different case or a longer key does not match.
  EXPECT_EQ(query_param("code=", "code"), "");
  EXPECT_EQ(query_param("&code=1&", "code"), "1");
  EXPECT_FALSE(query_param("code&Code=1&codes=2", "code"));
  EXPECT_FALSE(query_param("", "code"));
}

TEST(CallbackListener, AnswersStrayRequestsThenTheCallbackAndCloses) {
  Listening l;
  // A stray request gets the 404, and the listener keeps waiting for the callback.
  EXPECT_EQ(exchange(l.port(), {get("/favicon.ico")}), not_found_answer());
  EXPECT_EQ(exchange(l.port(), {get("/callback?code=" + kCode)}), callback_answer(kSignedIn));
  auto outcome = l.result();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, kCode);
  // The first callback ends the wait; once closed, the port refuses.
  const auto port = l.port();
  l.listener->close();
  EXPECT_TRUE(exchange(port, {get("/callback?code=" + kCode)}).starts_with("connect failed"));
}

TEST(CallbackListener, ReadsARequestHeadSplitAcrossSegments) {
  Listening l;
  // The head arrives in three writes 50 ms apart, the first cutting through the query key, and the
  // listener still judges the whole request line.
  auto answer = exchange(l.port(), {"GET /callback?co", "de=" + kCode + " HTTP/1.1\r\n", "Host: x\r\n\r\n"}, 50ms);
  EXPECT_EQ(answer, callback_answer(kSignedIn));
  EXPECT_EQ(*l.result(), kCode);
}

TEST(CallbackListener, JudgesTheFirst8192BytesOfALongRequest) {
  Listening l;
  // The request line sits in the first 8192 bytes, so the 12000-byte header running past that
  // limit does not stop the cancel from being read.
  auto answer = exchange(l.port(), {"GET /callback?error=cancelled HTTP/1.1\r\nX-Long: " + std::string(12000, 'a') +
                                    "\r\n\r\n"});
  EXPECT_EQ(answer, callback_answer(kCancelled));
  EXPECT_EQ(l.result().error(), "CANCELLED");
}

TEST(CallbackListener, ASilentConnectionGets404AfterTheLimitAndTheNextIsServed) {
  // A read limit of 300 ms, short enough for the silent connection to time out during the test.
  Listening l(300ms);
  const auto port = l.port();
  const auto start = std::chrono::steady_clock::now();
  // Connected here, before the browser starts, so it is first in the queue
  // even when the machine is slow.
  boost::asio::io_context io;
  tcp::socket silent_socket(io);
  silent_socket.connect({boost::asio::ip::make_address_v4("127.0.0.1"), port});
  auto silent = std::async(std::launch::async, [&silent_socket] {
    std::string answer;
    boost::system::error_code ec;
    boost::asio::read(silent_socket, boost::asio::dynamic_buffer(answer), ec);
    return answer;
  });
  auto browser = std::async(std::launch::async, [port] { return exchange(port, {get("/callback?code=" + kCode)}); });
  // The silent connection gets the 404 only after the limit has passed, and the browser queued
  // behind it is still served and ends the wait.
  EXPECT_EQ(silent.get(), not_found_answer());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_EQ(browser.get(), callback_answer(kSignedIn));
  EXPECT_EQ(*l.result(), kCode);
}

TEST(CallbackListener, AClosedConnectionCountsAsAnEmptyRequest) {
  Listening l;
  {
    boost::asio::io_context io;
    tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address_v4("127.0.0.1"), l.port()});
    boost::asio::write(socket, boost::asio::buffer(std::string("GET /callb")));
    // Half a request line is sent, then the client closes its sending side. The end of input is
    // judged as an empty request, which gets the 404 without ending the wait.
    socket.shutdown(tcp::socket::shutdown_send);
    std::string answer;
    boost::system::error_code ec;
    boost::asio::read(socket, boost::asio::dynamic_buffer(answer), ec);
    EXPECT_EQ(answer, not_found_answer());
  }
  // The wait therefore goes on, and an unknown error then ends it with the failure page and
  // kFailure.
  EXPECT_EQ(exchange(l.port(), {get("/callback?error=nope")}), callback_answer(kFailed));
  EXPECT_EQ(l.result().error(), kFailure);
}

}  // namespace tarnwick::callback_listener_test
