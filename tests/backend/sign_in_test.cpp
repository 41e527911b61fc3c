// Sign-in with Discord through the fake service: the start page, the
// browser's way back to the callback, the exchange, and what is kept.
#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/asio/write.hpp>
#include <boost/json.hpp>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "auth/callback_listener.hpp"
#include "auth/session_store.hpp"
#include "auth/sign_in.hpp"
#include "core/json/describe.hpp"
#include "runtime/runtime.hpp"
#include "support/fake_clock.hpp"
#include "support/service_fixture.hpp"
#include "support/sign_in_fixture.hpp"
#include "support/tcp_probe.hpp"

namespace tarnwick::sign_in_test {

using namespace std::chrono_literals;
using tarnwick::testing::SignInFixture;
using tarnwick::testing::port_open;
namespace bj = boost::json;

namespace {

// Marks a JSON reply as cut off; the "an answer cut off" case pairs it with "Unexpected server
// reply", nothing stored and the old bearer kept.
test::Reply cut_off_reply(std::string body) {
  auto reply = test::Reply::json(std::move(body));
  reply.cut_off = true;
  return reply;
}

// The account as the app writes it back, with avatarUrl and riotId null and isAdmin false. The
// first test expects this exact text both inside the call's answer and inside the stored session
// record.
const std::string kAccountJson =
    R"({"discordId":"248163264128256512","username":"Ann","avatarUrl":null,"riotId":null,)"
    R"("status":"approved","isAdmin":false})";

// Accepts only characters std::isalnum accepts, plus '-' and '_', which is the base64url alphabet
// without padding. An empty string passes. The cast to unsigned char keeps std::isalnum defined
// for bytes above 127.
bool url_safe(std::string_view text) {
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

}  // namespace

// Runs the whole path once with the default fixture, then checks each trace it leaves: the call's
// answer, the one opened link, the one exchange request, the browser's page, the keyring record,
// the bearer and the closed port.
TEST(SignIn, OpensTheStartPageAndExchangesTheCodeWithTheVerifier) {
  SignInFixture f;
  // The third argument bounds how long the call may take.
  auto answer = f.app.call("sign_in", bj::object{}, 15s);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, R"({"state":"approved","account":)" + kAccountJson + R"(,"needsRiotId":true,"offline":false})");

  // The launched address carries the listener's port and the challenge.
  ASSERT_EQ(f.app.browser().opened().size(), 1u);
  // Copied, because opened() is queried again and its storage may not outlive the expression.
  const std::string link = f.app.browser().opened()[0];
  const auto challenges = f.auth.challenges();
  ASSERT_EQ(challenges.size(), 1u);
  const std::string& challenge = challenges[0];
  // 43 is the length of a 32-byte SHA-256 digest in base64url without padding: 32 bytes make 256
  // bits, and 256 / 6 rounded up is 43.
  EXPECT_EQ(challenge.size(), 43u);
  EXPECT_TRUE(url_safe(challenge));
  // The link must be exactly the service base URL, the start path, the listener's announced port
  // and the challenge, in that order, with no other query parameters.
  EXPECT_EQ(link, f.service.base_url() + "/auth/discord/start?port=" + std::to_string(f.announced_port()) +
                      "&challenge=" + challenge);

  // The exchange: code then verifier, compact, no token; the verifier is
  // what the challenge was made from.
  auto exchanges = f.service.requests_to("/auth/exchange");
  ASSERT_EQ(exchanges.size(), 1u);
  const auto& sent = exchanges[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.header("Content-Type"), "application/json");
  // The exchange is sent without an Authorization header, so no bearer token is sent.
  EXPECT_FALSE(sent.header("Authorization"));
  // The fixture's callback hands over this fixed code, and it must come first in the body.
  const std::string prefix = R"({"code":"fake-discord-code-000001","verifier":")";
  ASSERT_TRUE(sent.body.starts_with(prefix)) << sent.body;
  // Takes the 43 characters after the prefix as the verifier. The next check then proves the body
  // ends right after them with a quote and a brace, so it is compact JSON holding only code and
  // verifier.
  const std::string verifier = sent.body.substr(prefix.size(), 43);
  EXPECT_EQ(sent.body, prefix + verifier + "\"}");
  EXPECT_TRUE(url_safe(verifier));
  // Hashing the verifier must give the challenge from the link, which ties the opened page to the
  // exchange.
  EXPECT_EQ(test::s256_challenge(verifier), challenge);

  // The browser saw the signed-in page; the session is kept and in use.
  ASSERT_TRUE(f.browser.wait_for_visits(1));
  // The callback listener answered the browser with status 200.
  EXPECT_EQ(f.browser.visits()[0].status, 200u);
  EXPECT_EQ(f.browser.visits()[0].body,
            callback_page("You're signed in", "You can close this tab and go back to Tarnwick."));
  // The keyring record under kSessionTarget holds kind "session", the service's token and the
  // account, in that key order.
  EXPECT_EQ(f.credentials->get(std::string(kSessionTarget)),
            R"({"kind":"session","token":")" + f.service.token() + R"(","account":)" + kAccountJson + "}");
  EXPECT_EQ(f.bearer(), f.service.token());
  // The callback listener's port is closed once sign-in returns.
  EXPECT_FALSE(port_open(f.announced_port()));
  EXPECT_TRUE(f.app.events().events().empty());  // sign-in raises no status event
}

// Each case gets a fresh fixture, an in-memory token "old" and a scripted exchange reply. The
// bearer, the keyring and the answer are then checked, so the cases show which replies replace the
// token and which leave it alone.
TEST(SignIn, KeepsWhatTheExchangeAnswers) {
  const std::string account = R"({"discordId":"1","username":"Bo","status":"pending","avatarUrl":"https://a/b.png"})";
  const std::string stored_account =
      R"({"discordId":"1","username":"Bo","avatarUrl":"https://a/b.png","riotId":null,"status":"%s","isAdmin":false})";
  // Fills the status into the template. For example, "pending" gives the same record with
  // "status":"pending".
  auto with_status = [&](std::string status) {
    std::string text = stored_account;
    text.replace(text.find("%s"), 2, status);
    return text;
  };
  // When kind is empty the call must fail with answer as its error text. When kind is set, answer
  // is the returned state. bearer is the expected in-memory token afterwards.
  struct Case {
    std::string name;
    test::Reply reply;
    std::optional<std::string> kind;  // stored kind; none: nothing stored, the answer is an error
    std::string answer;               // the state, or the error text
    std::optional<std::string> bearer;
  };
  // Only the three cases that store something change the bearer. The ticket case clears it
  // (nullopt), and every failing case leaves "old" in place with nothing in the keyring.
  const Case cases[] = {
      {"ticket", test::Reply::json(R"({"status":"pending","ticket":"tk","account":)" + account + "}"), "ticket",
       "pending", std::nullopt},
      {"session wins over ticket",
       test::Reply::json(R"({"status":"approved","ticket":"tk","session":"ss","account":)" + account + "}"), "session",
       "approved", "ss"},
      {"a pending session still becomes the token",
       test::Reply::json(R"({"status":"pending","session":"ss","account":)" + account + "}"), "session", "pending",
       "ss"},
      {"no account", test::Reply::json(R"({"status":"approved","session":"ss"})"), std::nullopt,
       "Unexpected server reply", "old"},
      {"nothing stored to refresh", test::Reply::json(R"({"status":"approved","account":)" + account + "}"),
       std::nullopt, "Not signed in", "old"},
      {"not a reply", test::Reply::text("welcome"), std::nullopt, "Unexpected server reply", "old"},
      {"refused with a reason", test::Reply::json(R"({"error":"invalid_grant"})", 400), std::nullopt,
       "invalid_grant", "old"},
      {"refused with an empty reason", test::Reply::json(R"({"error":""})", 400), std::nullopt, "", "old"},
      {"refused with a numeric reason", test::Reply::json(R"({"error":5})", 400), std::nullopt, "Sign-in failed",
       "old"},
      {"an error page", test::Reply::text("<html>Bad Gateway</html>", 502), std::nullopt, "Sign-in failed", "old"},
      {"no answer", test::Reply::dropped(), std::nullopt, "Can't reach the Tarnwick server", "old"},
      {"an answer cut off", cut_off_reply(R"({"status":"approved","session":"ss","account":)" + account + "}"),
       std::nullopt, "Unexpected server reply", "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SignInFixture f;
    // Seeds a token before sign-in so each failing case can show that it survives.
    set_session_token(*f.state().server, "old");
    f.service.server().on("POST", "/auth/exchange", c.reply);
    auto answer = f.app.call("sign_in", bj::object{}, 15s);
    // Compares std::optional values, so a cleared token only matches nullopt.
    EXPECT_EQ(f.bearer(), c.bearer);
    auto stored = load_session(*f.credentials);
    // Failure cases end here: the error text matches and nothing is loaded from the keyring.
    if (!c.kind) {
      ASSERT_FALSE(answer);
      EXPECT_EQ(answer.error(), c.answer);
      EXPECT_FALSE(stored);
      continue;
    }
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(bj::parse(*answer).at("state").as_string(), c.answer);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->kind, *c.kind);
    // The reply's status replaces what the account object said.
    EXPECT_EQ(json::write_record(stored->account), with_status(c.answer));
  }
}

// With the keyring refusing writes, the store's reason is appended to the error, and the bearer
// stays unset, so a token that couldn't be kept is not used.
TEST(SignIn, AStoreThatRefusesLeavesEverythingAsItWas) {
  SignInFixture f;
  f.credentials->refuse_writes(true);
  auto answer = f.app.call("sign_in", bj::object{}, 15s);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Couldn't save the session in the system keyring: the keyring is locked");
  EXPECT_FALSE(f.bearer());
}

// Only error=cancelled maps to the "CANCELLED" code. An error other than cancelled, and the code
// "tooshort", both give the generic message. None of the three reaches the exchange.
TEST(SignIn, TheCallbackDecidesCancelledOrFailed) {
  for (auto [query, error] : {std::pair{"error=cancelled", "CANCELLED"},
                              std::pair{"error=access_denied", "Discord sign-in failed. Please try again."},
                              std::pair{"code=tooshort", "Discord sign-in failed. Please try again."}}) {
    SignInFixture f;
    // Makes the fake browser return to the callback with this query instead of a good code.
    f.auth.set_callback_query(query);
    auto answer = f.app.call("sign_in", bj::object{}, 15s);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), error);
    EXPECT_TRUE(f.service.requests_to("/auth/exchange").empty());
  }
}

TEST(SignIn, CancelWakesEveryWaitingSignInAndNothingLater) {
  // Here the opened links are not followed by themselves; the third sign-in below is completed by
  // visiting its link by hand.
  SignInFixture f(false);
  // Nobody waits: nothing happens and nothing is kept for later.
  EXPECT_EQ(f.app.call("cancel_sign_in"), Reply(std::string("null")));

  // Two sign-ins on their own threads, each with its own listener.
  auto first = std::async(std::launch::async, [&] { return f.app.call("sign_in", bj::object{}, 15s); });
  auto second = std::async(std::launch::async, [&] { return f.app.call("sign_in", bj::object{}, 15s); });
  // Waits until both are registered on the cancel signal; cancelling earlier could miss one and
  // leave it waiting until the timeout.
  ASSERT_TRUE(tarnwick::testing::wait_until([&] { return f.state().auth->sign_in_cancel.waiting() == 2; }));
  EXPECT_EQ(f.app.call("cancel_sign_in"), Reply(std::string("null")));
  EXPECT_EQ(first.get().error(), "CANCELLED");
  EXPECT_EQ(second.get().error(), "CANCELLED");
  // Both listeners are closed, and they had bound different ports.
  EXPECT_FALSE(port_open(f.announced_port(0)));
  EXPECT_FALSE(port_open(f.announced_port(1)));
  EXPECT_NE(f.announced_port(0), f.announced_port(1));
  // Firing removes the waiters, which is why the third sign-in isn't woken by the earlier firings.
  EXPECT_EQ(f.state().auth->sign_in_cancel.waiting(), 0u);

  // A later sign-in is not touched by the earlier firings.
  auto third = std::async(std::launch::async, [&] { return f.app.call("sign_in", bj::object{}, 15s); });
  ASSERT_TRUE(tarnwick::testing::wait_until([&] { return f.app.browser().opened().size() == 3; }));
  // Follows the third link, so the callback arrives and the exchange goes ahead.
  harness::visit_link(f.app.browser().opened()[2]);
  auto answer = third.get();
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(bj::parse(*answer).at("state").as_string(), "approved");
}

// A cancel that arrives while the listener is reading a half-sent request closes that connection
// with no reply and ends sign-in at once.
TEST(SignIn, ACancelDropsTheConnectionBeingServedWithoutAnAnswer) {
  SignInFixture f(false);
  auto signing = std::async(std::launch::async, [&] { return f.app.call("sign_in", bj::object{}, 15s); });
  ASSERT_TRUE(tarnwick::testing::wait_until([&] { return f.state().auth->sign_in_cancel.waiting() == 1; }));

  // A browser that has sent only part of its request head: the listener
  // keeps reading (for up to 10 s) when the cancel comes.
  namespace asio = boost::asio;
  asio::io_context io;
  asio::ip::tcp::socket browser(io);
  browser.connect({asio::ip::make_address_v4("127.0.0.1"), f.announced_port()});
  // Sends only part of a request line, with no line end, so the listener is still waiting for the
  // rest of the head.
  asio::write(browser, asio::buffer(std::string("GET /callback?code=")));
  // The listener has taken the connection once the accept queue is empty.
  ASSERT_TRUE(tarnwick::testing::wait_until([&] { return tarnwick::testing::accept_queue_length(f.announced_port()) == 0u; }));

  // Timing starts at the cancel, to show it doesn't wait out the listener's 10 s read limit.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(f.app.call("cancel_sign_in"), Reply(std::string("null")));
  EXPECT_EQ(signing.get().error(), "CANCELLED");
  std::string answer;
  boost::system::error_code ec;
  // Reads until the listener closes. The error code absorbs the end-of-file or reset, and only the
  // received text matters.
  asio::read(browser, asio::dynamic_buffer(answer), ec);
  EXPECT_EQ(answer, "");  // closed, neither the page nor the 404
  // Well under the 10 s read limit, so the cancel, not the limit, closed the connection.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_FALSE(port_open(f.announced_port()));
}

// The 500 ms delay keeps the exchange in flight when the cancel comes. Sign-in still finishes as
// approved, with "ss" both in memory and in the keyring.
TEST(SignIn, ACancelDuringTheExchangeChangesNothing) {
  SignInFixture f;
  auto reply = test::Reply::json(R"({"status":"approved","session":"ss","account":)" + kAccountJson + "}");
  reply.delay = 500ms;
  f.service.server().on("POST", "/auth/exchange", reply);
  auto signing = std::async(std::launch::async, [&] { return f.app.call("sign_in", bj::object{}, 15s); });
  // Cancels only after the exchange request has reached the service.
  ASSERT_TRUE(tarnwick::testing::wait_until([&] { return !f.service.requests_to("/auth/exchange").empty(); }));
  EXPECT_EQ(f.app.call("cancel_sign_in"), Reply(std::string("null")));
  auto answer = signing.get();
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(bj::parse(*answer).at("state").as_string(), "approved");
  EXPECT_EQ(f.bearer(), "ss");
  EXPECT_EQ(load_session(*f.credentials)->token, "ss");
}

// Drives run_sign_in directly with a fake clock whose sleeps return at once, so the time limit is
// reached before any callback.
TEST(SignIn, TimesOutAfterItsLimit) {
  SignInFixture f(false);
  tarnwick::testing::FakeClock clock;  // its sleeps end at once
  auto& s = f.state();
  // block_on runs the coroutine on the app's runtime until it returns.
  auto result = f.app.runtime().block_on(run_sign_in(SignInContext{.runtime = f.app.runtime(),
                                                                    .http = *s.http,
                                                                    .session = *s.server,
                                                                    .credentials = *s.auth->credentials,
                                                                    .browser = f.app.browser(),
                                                                    .cancel = s.auth->sign_in_cancel,
                                                                    .clock = clock,
                                                                    .account_lock = s.auth->account_lock}));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Sign-in timed out. Please try again.");
  // Exactly one sleep was asked for, of 300 s, the sign-in's limit.
  EXPECT_EQ(clock.sleeps(), std::vector<tarnwick::testing::FakeClock::duration>{std::chrono::seconds(300)});
  EXPECT_FALSE(port_open(f.announced_port()));
  // No request under /auth/ is made when sign-in times out.
  EXPECT_TRUE(f.service.requests_to("/auth/").empty());
}

TEST(SignIn, TimeOutsCancelsAndReadLimitsRunTogetherOnSeveralWorkers) {
  namespace asio = boost::asio;
  SignInFixture f(false);
  auto& s = f.state();
  Runtime runtime(4, 2);
  tarnwick::testing::FakeClock instant;  // its sleeps end at once: the time limit wins
  // A real clock, so these sign-ins wait 300 s and are ended by the cancel instead.
  auto steady = steady_clock_source();   // 300 s: the cancel wins
  // Never fired, so the sign-ins given it can end only by their time limit.
  WakeAllSignal never_fired;
  WakeAllSignal cancel;
  // Spawns one sign-in on the shared runtime and returns a future for its result, so 40 of them
  // run at once.
  auto sign_in = [&](Clock& clock, WakeAllSignal& signal) {
    return asio::co_spawn(runtime.io(),
                          run_sign_in(SignInContext{.runtime = runtime,
                                                    .http = *s.http,
                                                    .session = *s.server,
                                                    .credentials = *s.auth->credentials,
                                                    .browser = f.app.browser(),
                                                    .cancel = signal,
                                                    .clock = clock,
                                                    .account_lock = s.auth->account_lock}),
                          asio::use_future);
  };
  constexpr int kEach = 20;
  std::vector<std::future<Result<AuthState>>> timed_out;
  std::vector<std::future<Result<AuthState>>> cancelled;
  for (int i = 0; i < kEach; ++i) {
    timed_out.push_back(sign_in(instant, never_fired));
    cancelled.push_back(sign_in(*steady, cancel));
  }

  // Meanwhile a listener of its own, served off any strand and given no time
  // to read: a head not there as the accept completes meets the limit
  // head-on. A silent connection and a stray request get the 404 whichever
  // wins; the browser sends its callback again until it is read in time.
  auto listener = CallbackListener::bind(runtime.executor());
  ASSERT_TRUE(listener) << listener.error();
  // A read time of zero: a request head not already there when a connection is accepted meets the
  // limit.
  auto listening = asio::co_spawn(runtime.io(), listener->wait_for_callback(0ms), asio::use_future);
  const asio::ip::tcp::endpoint at(asio::ip::make_address_v4("127.0.0.1"), *listener->port());
  // One client connection on its own io_context. It writes the request and then reads until the
  // listener closes, for at most 20 s.
  auto exchange = [&at](const std::string& request) {
    asio::io_context io;
    asio::ip::tcp::socket peer(io);
    peer.connect(at);
    asio::write(peer, asio::buffer(request));
    std::string answer;
    // The handler ignores the error, because the end of file that closes the read is the expected
    // end.
    asio::async_read(peer, asio::dynamic_buffer(answer), [](auto, auto) {});
    io.run_for(20s);  // until the listener closes the connection
    return answer;
  };
  // A connection that sends nothing gets the 404.
  EXPECT_EQ(exchange(""), not_found_answer());
  // Each of 100 stray requests gets the 404, and the listener keeps accepting after each one.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(exchange("GET /favicon.ico HTTP/1.1\r\n\r\n"), not_found_answer());
  const std::string served = callback_answer(callback_page("Sign-in cancelled", "You can close this tab."));
  std::string answer;
  // Up to 50 attempts. An attempt whose head arrives too late gets the 404. The first one read in
  // time is served the cancelled page, which ends the loop.
  for (int attempt = 0; attempt < 50 && answer != served; ++attempt) {
    answer = exchange("GET /callback?error=cancelled HTTP/1.1\r\n\r\n");
    if (answer != served) { EXPECT_EQ(answer, not_found_answer()); }
  }
  EXPECT_EQ(answer, served);

  // All 20 sign-ins on the real clock must be waiting before the single fire, or late ones would
  // wait out the 300 s.
  ASSERT_TRUE(tarnwick::testing::wait_until([&] { return cancel.waiting() == kEach; }, 20s));
  cancel.fire();
  for (int i = 0; i < kEach; ++i) {
    ASSERT_EQ(timed_out[i].wait_for(20s), std::future_status::ready);
    EXPECT_EQ(timed_out[i].get().error(), "Sign-in timed out. Please try again.");
    ASSERT_EQ(cancelled[i].wait_for(20s), std::future_status::ready);
    EXPECT_EQ(cancelled[i].get().error(), "CANCELLED");
  }
  ASSERT_EQ(listening.wait_for(20s), std::future_status::ready);
  // The listener hands back the callback's error=cancelled as "CANCELLED".
  EXPECT_EQ(listening.get().error(), "CANCELLED");
}

TEST(SignIn, RefusesAStartPageThatIsNoWebLink) {
  SignInFixture f;
  // With this base URL, the start link is refused before anything is opened.
  f.state().server->set_base_url("http://localhost:8787");
  auto answer = f.app.call("sign_in", bj::object{}, 15s);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Refusing to open a non-web link");
}

}  // namespace tarnwick::sign_in_test
