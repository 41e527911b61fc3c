// The service's own endpoints: server_json_request and server_data_get.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "core/json/json.hpp"
#include "fs/files.hpp"
#include "server/service_answer_bounds.hpp"
#include "server/service_request.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::service_request_test {

using tarnwick::testing::ServiceFixture;
namespace bj = boost::json;

namespace {

// Sets the flag that makes the fake service break the body off; the reply is taken by value and
// the flagged copy returned, so case tables can wrap a built reply in place.
test::Reply cut_off(test::Reply reply) {
  reply.cut_off = true;
  return reply;
}

// "[0,0,...]" of about `bytes` bytes: small text, a large value once read.
std::string zeros(std::size_t bytes) {
  // Appends ",0" only while three more bytes fit (two for ",0", one for the closing bracket), so
  // the text never exceeds `bytes`: for 6 it goes "[0", "[0,0", then stops at 4 + 3 > 6 and
  // returns "[0,0]" of 5 bytes.
  std::string out = "[0";
  while (out.size() + 3 <= bytes) out += ",0";
  return out + "]";
}

// A folder that was never made counts as holding nothing, so the checks pass whether or not the
// cache created its api folder.
bool holds_no_file(const std::filesystem::path& folder) {
  return !std::filesystem::exists(folder) || std::filesystem::is_empty(folder);
}

// Each test gets a fresh fixture; both helpers take the HTTP client, server link and cache from
// its state and hand what the routine returns to f.run to get a Result.
struct ServiceRequest : ::testing::Test {
  ServiceFixture f;

  Result<bj::value> json_request(std::string method, std::string path, std::optional<std::string> body, bool auth) {
    auto& s = f.state();
    return f.run(server_json_request(*s.http, *s.server, std::move(method), std::move(path), std::move(body), auth));
  }
  Result<bj::value> data_get(std::string path) {
    auto& s = f.state();
    return f.run(server_data_get(f.app.runtime(), *s.http, *s.server, s.cache->api_dir(), std::move(path)));
  }
  // A matcher that accepts every request, paired with a dropped reply, makes both routines see the
  // service as unreachable rather than as answering with an error.
  void go_offline() {
    f.service.server().on([](const test::RecordedRequest&) { return true; },
                          [](const test::RecordedRequest&) { return test::Reply::dropped(); });
  }
};

}  // namespace

// With auth set, the request carries a bearer token built from the fake service's token and a JSON
// content type, and the body goes out byte for byte.
TEST_F(ServiceRequest, JsonRequestSendsMethodBodyAndTokenOnlyWhenAsked) {
  f.service.server().on("POST", "/compare/opt-in", test::Reply::json(R"({"on":true})"));
  auto r = json_request("POST", "/compare/opt-in", R"({"on":true})", true);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, bj::parse(R"({"on":true})"));
  auto sent = f.service.server().requests().back();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.body, R"({"on":true})");
  EXPECT_EQ(sent.header("Content-Type"), "application/json");
  EXPECT_EQ(sent.header("Authorization"), "Bearer " + f.service.token());

  // Without the auth flag no token goes out, and a 401 is just an error.
  f.service.server().on("GET", "/search", test::Reply::json(R"({"error":"who are you"})", 401));
  // The error text is the answer's "error" field; because auth is off, the 401 raises no
  // auth-required event.
  auto open = json_request("GET", "/search?q=a", std::nullopt, false);
  ASSERT_FALSE(open);
  EXPECT_EQ(open.error(), "who are you");
  EXPECT_FALSE(f.service.server().requests().back().header("Authorization"));
  EXPECT_TRUE(f.events("auth-required").empty());

  // An empty 401 on a call made with auth becomes SIGNIN_REQUIRED and raises exactly one
  // auth-required event with the payload "null".
  f.service.server().on("GET", "/rank-history", test::Reply::json("", 401));
  auto authed = json_request("GET", "/rank-history", std::nullopt, true);
  ASSERT_FALSE(authed);
  EXPECT_EQ(authed.error(), "SIGNIN_REQUIRED");
  EXPECT_EQ(f.events("auth-required"), std::vector<std::string>{"null"});
}

// A 2xx that is not a JSON object or array comes back as text, so an empty 204 and even a "null"
// body give strings; a 400 or 403 gives its "error" field even when empty; a 500 without one gives
// the general text; a Latin-1 body is converted to UTF-8, and a byte that is not UTF-8 becomes
// U+FFFD.
TEST_F(ServiceRequest, JsonRequestAnswers) {
  struct Case {
    test::Reply reply;
    Result<bj::value> answer;
  };
  const std::vector<Case> cases = {
      {test::Reply::json("", 204), bj::value("")},
      {test::Reply::json("null", 200), bj::value("null")},
      {test::Reply::text("plain words", 200), bj::value("plain words")},
      {test::Reply::json(R"({"a":[1]})", 200), bj::parse(R"({"a":[1]})")},
      {test::Reply::json(R"({"error":"That link has expired."})", 400), fail("That link has expired.")},
      {test::Reply::json(R"({"error":""})", 400), fail("")},
      {test::Reply::text("<html>500</html>", 500), fail("The Tarnwick server couldn't do that.")},
      {test::Reply::json(R"({"error":"pending"})", 403), fail("pending")},
      {test::Reply{200, {{"Content-Type", "text/plain; charset=ISO-8859-1"}}, "J\xF6rn"}, bj::value("J\xC3\xB6rn")},
      {test::Reply::text("bad \xFF byte", 200), bj::value("bad \xEF\xBF\xBD byte")},
      // Beside a 2xx, a body that breaks off counts as empty text.
      {cut_off(test::Reply::json(R"({"error":"That link has expired."})", 400)),
       fail("The Tarnwick server couldn't do that.")},
  };
  // Each case gets a path of its own, so no earlier route can answer a later case.
  int n = 0;
  for (const auto& c : cases) {
    std::string path = "/case/" + std::to_string(n++);
    f.service.server().on("GET", path, c.reply);
    EXPECT_EQ(json_request("GET", path, std::nullopt, true), c.answer) << path;
  }
  EXPECT_TRUE(f.events("account-status").empty());
  // Every case above reached the service, so no offline status is expected.
  EXPECT_TRUE(f.events("server-status").empty()) << "every case had an answer";
}

TEST(ServiceRequestSignedOut, NeitherRoutineSendsWithoutAToken) {
  // Built with false, the fixture is signed out: both routines fail with SIGNIN_REQUIRED before
  // any request reaches the fake service, and not a single event is raised.
  ServiceFixture f(false);
  auto& s = f.state();
  auto json = f.run(server_json_request(*s.http, *s.server, "GET", "/rank-history", std::nullopt, true));
  auto data = f.run(server_data_get(f.app.runtime(), *s.http, *s.server, s.cache->api_dir(), "/tierlist?role=mid"));
  EXPECT_EQ(json, Result<bj::value>(fail("SIGNIN_REQUIRED")));
  EXPECT_EQ(data, Result<bj::value>(fail("SIGNIN_REQUIRED")));
  EXPECT_TRUE(f.service.server().requests().empty());
  EXPECT_TRUE(f.app.events().events().empty());
}

// The same outage reads differently: user-facing text from server_json_request, a code from
// server_data_get; only one offline status event is recorded across the two calls.
TEST_F(ServiceRequest, UnreachableServiceTexts) {
  go_offline();
  EXPECT_EQ(json_request("GET", "/search", std::nullopt, false), Result<bj::value>(fail("Can't reach the Tarnwick server.")));
  EXPECT_EQ(data_get("/patch-changes"), Result<bj::value>(fail("SERVER_UNREACHABLE")));
  EXPECT_EQ(f.events("server-status"), std::vector<std::string>{R"({"offline":true})"});
}

// Order matters: the good answer must be stored first, the null and cut-off answers must leave it
// in place, and only then does going offline serve that first copy back together with one offline
// event.
TEST_F(ServiceRequest, DataGetKeepsTheLastGoodAnswerForOfflineUse) {
  f.service.server().on("GET", "/patch-changes", test::Reply::json(R"({"patch":"14.23","changes":[]})"));
  auto online = data_get("/patch-changes");
  ASSERT_TRUE(online) << online.error();
  EXPECT_EQ(f.service.server().requests().back().header("Authorization"), "Bearer " + f.service.token());
  // A 200 that is not JSON answers null but does not wipe the stored copy.
  f.service.server().on("GET", "/patch-changes", test::Reply::text("<html>captive portal</html>"));
  auto junk = data_get("/patch-changes");
  ASSERT_TRUE(junk);
  EXPECT_TRUE(junk->is_null());
  // Nor does one whose body breaks off, and the service is not offline.
  f.service.server().on("GET", "/patch-changes", cut_off(test::Reply::json(R"({"patch":"14.24","changes":[1,2,3]})")));
  auto half = data_get("/patch-changes");
  ASSERT_FALSE(half);
  EXPECT_TRUE(half.error().starts_with("Tarnwick server error 200: answer cut off")) << half.error();
  EXPECT_TRUE(f.events("server-status").empty());

  go_offline();
  auto offline = data_get("/patch-changes");
  ASSERT_TRUE(offline) << offline.error();
  EXPECT_EQ(*offline, bj::parse(R"({"patch":"14.23","changes":[]})"));
  EXPECT_EQ(f.events("server-status"), std::vector<std::string>{R"({"offline":true})"});
}

// Answers that did not come whole, or came larger than any real one, are
// failures rather than a 200 of null or of a string, and leave no copy.
TEST_F(ServiceRequest, AnswersNotReadWholeAreErrors) {
  // 16 << 20 spaces, 16,777,216 bytes inside brackets, gzip-compressed: small on the wire, large
  // once inflated.
  test::Reply bomb = test::Reply::json("[" + std::string(16u << 20, ' ') + "]");
  bomb.gzip = true;
  struct Case {
    const char* what;
    test::Reply reply;
    std::string data_error;  // server_data_get's, a prefix
  };
  // Every case fails the same way through server_json_request, while server_data_get's error
  // starts with the case's own prefix.
  const std::vector<Case> cases = {
      {"cut off", cut_off(test::Reply::json(R"({"patch":"14.24","changes":[1,2,3]})")),
       "Tarnwick server error 200: answer cut off: "},
      {"over the cap", test::Reply::json("\"" + std::string(kMaxServiceBody, 'a') + "\""),
       "Tarnwick server error 200: response body too large"},
      {"gzip bomb", bomb, "Tarnwick server error 200: response body too large"},
      {"over the budget", test::Reply::json(zeros(kMaxServiceBody - 16)),
       "Tarnwick server error 200: document too large"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = "/answer/" + std::to_string(n++);
    f.service.server().on("GET", path, c.reply);
    auto answered = json_request("GET", path, std::nullopt, true);
    EXPECT_EQ(answered, Result<bj::value>(fail("The Tarnwick server couldn't do that.")));
    auto data = data_get(path);
    EXPECT_FALSE(data);
    if (!data) { EXPECT_TRUE(data.error().starts_with(c.data_error)) << data.error(); }
  }
  // Checked after all four cases, so no failing answer may have left a stored copy.
  EXPECT_TRUE(holds_no_file(f.state().cache->api_dir())) << "no copy of any of them";
  EXPECT_TRUE(f.events("server-status").empty());
}

// A readable answer whose stored text would be longer than any answer is
// answered but not kept: each "1e4" is written back as "10000.0".
TEST_F(ServiceRequest, DataGetKeepsNoCopyLongerThanAnAnswer) {
  // 140 rows of 1,000 "1e4" make 140,000 numbers of about 4 bytes each with commas (about 560 KB)
  // that are written back as "10000.0", about 8 bytes each (about 1.12 MB); the assertion below
  // confirms the rewritten text is over kMaxServiceBody, though the answer itself was read.
  std::string rows = "[";
  for (int row = 0; row < 140; ++row) {
    rows += row ? ",[1e4" : "[1e4";
    for (int i = 1; i < 1000; ++i) rows += ",1e4";
    rows += "]";
  }
  rows += "]";
  f.service.server().on("GET", "/patch-changes", test::Reply::json(rows));
  auto answer = data_get("/patch-changes");
  ASSERT_TRUE(answer) << answer.error();
  ASSERT_GT(json::write(*answer).size(), kMaxServiceBody);
  EXPECT_TRUE(holds_no_file(f.state().cache->api_dir()));
}

// A 403 becomes "ACCOUNT_" plus the error field in capitals, or ACCOUNT_FORBIDDEN for an empty
// body; only "disabled" raises an account-status event, whose payload is the JSON string. Other
// statuses, 201 included, give "Tarnwick server error N: " with the error field or "request
// failed".
TEST_F(ServiceRequest, DataGetErrors) {
  struct Case {
    test::Reply reply;
    std::string error;
    std::vector<std::string> account_events;
  };
  const std::vector<Case> cases = {
      {test::Reply::json("", 403), "ACCOUNT_FORBIDDEN", {}},
      {test::Reply::json(R"({"error":"disabled"})", 403), "ACCOUNT_DISABLED", {"\"disabled\""}},
      {test::Reply::json(R"({"error":"quota"})", 403), "ACCOUNT_QUOTA", {}},
      {test::Reply::json(R"({"error":""})", 403), "ACCOUNT_", {}},
      {test::Reply::json(R"({"error":"boom"})", 500), "Tarnwick server error 500: boom", {}},
      {test::Reply::text("", 502), "Tarnwick server error 502: request failed", {}},
      {test::Reply::json(R"({"x":1})", 201), "Tarnwick server error 201: request failed", {}},
      {test::Reply::json("", 401), "SIGNIN_REQUIRED", {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The route is set on the bare path, so the query serves only to give each request a path of
    // its own.
    std::string path = "/tierlist?role=case" + std::to_string(n++);
    f.service.server().on("GET", "/tierlist", c.reply);
    // Counting events before the call lets the slice below compare only those this case raised.
    auto before = f.events("account-status").size();
    auto r = data_get(path);
    ASSERT_FALSE(r) << path;
    EXPECT_EQ(r.error(), c.error) << path;
    auto after = f.events("account-status");
    EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<long>(before), after.end()), c.account_events);
  }
  // Of all the cases, only the empty 401 raises auth-required.
  EXPECT_EQ(f.events("auth-required").size(), 1u);
}

}  // namespace tarnwick::service_request_test
