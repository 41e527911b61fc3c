// The Riot pass-through against the fake service: caches, status codes,
// rate-limit waits on a hand-driven clock, status events and path checks.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <atomic>

#include "fs/files.hpp"
#include "proxy/rate_limit.hpp"
#include "proxy/riot_request.hpp"
#include "players/account.hpp"
#include "riot/platform.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::riot_request_test {

using namespace std::chrono_literals;
using tarnwick::testing::ServiceFixture;
namespace bj = boost::json;

namespace {

// Ranked entries for puuid p-1 and a one-entry document served for them; several tests share the
// path.
constexpr const char* kEntries = "/lol/league/v4/entries/by-puuid/p-1";
constexpr const char* kEntriesDoc = R"([{"queueType":"RANKED_SOLO_5x5","tier":"GOLD","rank":"II","leaguePoints":41}])";

Result<bj::value> any_document(const bj::value& document) { return document; }

struct RiotRequest : ::testing::Test {
  ServiceFixture f;

  // Runs the request with a 600 s window on euw1 by default; std::nullopt means no window. Every
  // failing call also checks that the service token is absent from the error text, so each error
  // case doubles as a leak check.
  Result<bj::value> get(const std::string& path, std::optional<Clock::duration> window = 600s,
                        const std::string& platform = "euw1") {
    auto r = f.run(proxied_riot_request(*f.cache, platform, path, window, any_document));
    if (!r) {
      EXPECT_EQ(r.error().find(f.service.token()), std::string::npos) << "the token leaked into an error";
    }
    return r;
  }
  // Counts the requests the fake service recorded under the /riot/ prefix.
  std::size_t riot_requests() { return f.service.requests_to("/riot/").size(); }
  // The service stops answering: every connection closes without a reply.
  void go_offline() {
    // The predicate matches every request, so each connection is dropped with no status line at
    // all.
    f.service.server().on([](const test::RecordedRequest&) { return true; },
                          [](const test::RecordedRequest&) { return test::Reply::dropped(); });
  }
};

}  // namespace

// The request goes to /riot/euw1 plus the path with a bearer token. Ten seconds later, inside the
// 600 s window, memory answers without a second request and without raising any event.
TEST_F(RiotRequest, SendsTheTokenToThePlatformPathAndCachesWithinTheWindow) {
  f.service.riot("euw1", kEntries, test::Reply::json(kEntriesDoc));
  auto first = get(kEntries);
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(*first, bj::parse(kEntriesDoc));
  auto sent = f.service.requests_to("/riot/");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, std::string("/riot/euw1") + kEntries);
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + f.service.token());

  f.clock->advance(10s);
  auto second = get(kEntries);
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, *first);
  EXPECT_EQ(riot_requests(), 1u);  // answered from memory
  EXPECT_TRUE(f.app.events().events().empty());
  // The disk copy holds the compact document.
  EXPECT_EQ(fs::read_file(f.cache->disk_cache_path(std::string("euw1") + kEntries)).value_or(""),
            bj::serialize(bj::parse(kEntriesDoc)));
}

// A call with no window skips memory, so three calls make three requests. Once the service is
// offline, the failed request falls back to the disk copy that the first call left.
TEST_F(RiotRequest, WithoutAWindowEveryCallAsksAndFailuresFallBackToTheDiskCopy) {
  f.service.riot("euw1", kEntries, test::Reply::json(kEntriesDoc));
  ASSERT_TRUE(get(kEntries, 60s));  // leaves a disk copy
  ASSERT_TRUE(get(kEntries, std::nullopt));
  ASSERT_TRUE(get(kEntries, std::nullopt));
  EXPECT_EQ(riot_requests(), 3u);

  go_offline();
  auto offline = get(kEntries, std::nullopt);
  ASSERT_TRUE(offline) << offline.error();
  EXPECT_EQ(*offline, bj::parse(kEntriesDoc));
}

// Active-game answers are kept in memory within their window but never written to disk, so once
// offline with no window there is nothing to fall back on.
TEST_F(RiotRequest, LiveGamesGoToMemoryButNeverToDisk) {
  const std::string path = "/lol/spectator/v5/active-games/by-summoner/p-1";
  f.service.riot("euw1", path, test::Reply::json(R"({"gameId":7})"));
  ASSERT_TRUE(get(path, 30s));
  EXPECT_FALSE(std::filesystem::exists(f.cache->disk_cache_path("euw1" + path)));
  ASSERT_TRUE(get(path, 30s));
  EXPECT_EQ(riot_requests(), 1u);

  go_offline();
  auto offline = get(path, std::nullopt);
  ASSERT_FALSE(offline);
  EXPECT_EQ(offline.error(), "SERVER_UNREACHABLE");
}

// The fixture is built without a token: the call fails with SIGNIN_REQUIRED before any request is
// sent and raises no event. A memory entry put directly still answers, so memory is checked before
// the token.
TEST(RiotRequestSignedOut, NoTokenAnswersSigninRequiredButMemoryStillAnswers) {
  ServiceFixture f(false);
  f.service.riot("euw1", kEntries, test::Reply::json(kEntriesDoc));
  auto r = f.run(proxied_riot_request(*f.cache, "euw1", kEntries, 600s, any_document));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "SIGNIN_REQUIRED");
  EXPECT_TRUE(f.service.requests_to("/riot/").empty());
  EXPECT_TRUE(f.app.events().events().empty());

  // The memory key is the platform followed by the path, with no separator added.
  f.cache->put(std::string("euw1") + kEntries, bj::parse(kEntriesDoc));
  auto cached = f.run(proxied_riot_request(*f.cache, "euw1", kEntries, 600s, any_document));
  ASSERT_TRUE(cached);
  EXPECT_EQ(*cached, bj::parse(kEntriesDoc));
}

// Mapping: 401 gives SIGNIN_REQUIRED with an auth-required event. A 403 whose error is exactly
// pending, denied or disabled gives ACCOUNT_* with an account-status event; any other string error
// is quoted verbatim, case kept ("Pending"). A 403 with a missing, non-string or unreadable error
// shows "forbidden". 404 gives NOT_FOUND, and any other status, 2xx included, is a server error.
TEST_F(RiotRequest, StatusAnswersAndTheirEvents) {
  struct Case {
    test::Reply reply;
    std::string error;
    std::vector<std::pair<std::string, std::string>> events;
  };
  const std::vector<Case> cases = {
      {test::Reply::json(R"({"error":"unauthorized"})", 401), "SIGNIN_REQUIRED", {{"auth-required", "null"}}},
      {test::Reply::json(R"({"error":"pending"})", 403), "ACCOUNT_PENDING", {{"account-status", "\"pending\""}}},
      {test::Reply::json(R"({"error":"denied"})", 403), "ACCOUNT_DENIED", {{"account-status", "\"denied\""}}},
      {test::Reply::json(R"({"error":"disabled"})", 403), "ACCOUNT_DISABLED", {{"account-status", "\"disabled\""}}},
      {test::Reply::json(R"({"error":"banned"})", 403), "Not allowed by the Tarnwick server (banned)", {}},
      {test::Reply::json(R"({"error":"Pending"})", 403), "Not allowed by the Tarnwick server (Pending)", {}},
      {test::Reply::json("", 403), "Not allowed by the Tarnwick server (forbidden)", {}},
      {test::Reply::text("<html>no</html>", 403), "Not allowed by the Tarnwick server (forbidden)", {}},
      {test::Reply::json(R"({"error":7})", 403), "Not allowed by the Tarnwick server (forbidden)", {}},
      {test::Reply::json(R"({"error":""})", 403), "Not allowed by the Tarnwick server ()", {}},
      {test::Reply::json(R"({"status":{}})", 404), "NOT_FOUND", {}},
      {test::Reply::json("", 204), "Tarnwick server error 204", {}},
      {test::Reply::json(R"({"ok":1})", 201), "Tarnwick server error 201", {}},
      {test::Reply::text("oops", 500), "Tarnwick server error 500", {}},
      {test::Reply::text("bad gateway", 502), "Tarnwick server error 502", {}},
      {test::Reply::text("busy", 503), "Tarnwick server error 503", {}},
      {test::Reply::text("slow", 504), "Tarnwick server error 504", {}},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case has its own path, so no answer kept from an earlier case can stand in.
    std::string path = "/lol/case/" + std::to_string(n++);
    f.service.riot("euw1", path, c.reply);
    // Only events raised after this point are compared, so earlier cases' events do not count.
    auto before = f.app.events().events().size();
    auto r = get(path);
    ASSERT_FALSE(r) << path;
    EXPECT_EQ(r.error(), c.error) << path;
    auto events = f.app.events().events();
    std::vector<std::pair<std::string, std::string>> raised;
    for (auto i = before; i < events.size(); ++i) raised.emplace_back(events[i].name, events[i].payload);
    EXPECT_EQ(raised, c.events) << path;
  }
}

// 502, 503 and 504 each answer with the disk copy; clear() empties memory first so the window
// cannot answer instead. A 500 gets no fallback and returns its error.
TEST_F(RiotRequest, GatewayErrorsAnswerTheDiskCopyOtherErrorsDoNot) {
  const std::string path = "/lol/summoner/v4/summoners/by-puuid/p-1";
  f.service.riot("euw1", path, test::Reply::json(R"({"summonerLevel":30})"));
  ASSERT_TRUE(get(path));
  for (unsigned status : {502u, 503u, 504u}) {
    f.cache->clear();
    f.service.riot("euw1", path, test::Reply::text("down", status));
    auto r = get(path);
    ASSERT_TRUE(r) << status;
    EXPECT_EQ(*r, bj::parse(R"({"summonerLevel":30})"));
  }
  f.service.riot("euw1", path, test::Reply::text("boom", 500));
  auto r = get(path, std::nullopt);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Tarnwick server error 500");
}

// A 1 s window plus a 2 s advance makes memory stale, so the non-JSON body is actually fetched. It
// fails as "Bad response" and leaves the earlier good disk copy untouched.
TEST_F(RiotRequest, ABodyThatIsNotJsonIsABadResponseAndKeepsTheGoodCopy) {
  const std::string path = "/lol/match/v5/matches/EUW1_1";
  f.service.riot("euw1", path, test::Reply::json(R"({"info":{}})"));
  ASSERT_TRUE(get(path, 1s));
  f.clock->advance(2s);
  f.service.riot("euw1", path, test::Reply::text("<html>proxy error</html>"));
  auto r = get(path, 1s);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("Bad response: ")) << r.error();
  auto copy = f.run(f.cache->read_disk_cache("euw1" + path));
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, bj::parse(R"({"info":{}})"));
}

// The account lookup for euw1 goes to the europe route. The refused answer is neither kept in
// memory nor written: three requests in all, and the file is unchanged.
TEST_F(RiotRequest, ADocumentTheReaderRefusesIsNeitherCachedNorStored) {
  const std::string path = "/riot/account/v1/accounts/by-riot-id/Ann/EUW";
  f.service.account("europe", "Ann", "EUW", "p-ann");
  auto good = f.run(account_by_riot_id(*f.cache, "euw1", "Ann", "EUW"));
  ASSERT_TRUE(good) << good.error();
  const std::string stored = fs::read_file(f.cache->disk_cache_path("europe" + path)).value_or("");
  ASSERT_NE(stored, "");

  // Past the window the service answers JSON that is no account.
  f.clock->advance(601s);
  f.service.riot("europe", path, test::Reply::json(R"({"unexpected":true})"));
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto bad = f.run(account_by_riot_id(*f.cache, "euw1", "Ann", "EUW"));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "Bad account response");
  }
  EXPECT_EQ(riot_requests(), 3u) << "the refused answer must not be served from memory";
  EXPECT_EQ(fs::read_file(f.cache->disk_cache_path("europe" + path)).value_or(""), stored);

  // The good copy still answers while the service is away.
  go_offline();
  auto offline = f.run(account_by_riot_id(*f.cache, "euw1", "Ann", "EUW"));
  ASSERT_TRUE(offline) << offline.error();
  EXPECT_EQ(offline->puuid, "p-ann");

  // A copy this reader refuses counts as absent.
  auto refuse = [](const bj::value&) -> Result<int> { return fail("not mine"); };
  // The memory entry is stale and the service is offline, so only the disk copy is left, and this
  // reader refuses it. The copy therefore counts as absent and the call reports
  // SERVER_UNREACHABLE.
  auto other = f.run(proxied_riot_request(*f.cache, "europe", path, 600s, refuse));
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error(), "SERVER_UNREACHABLE");
}

// A 200 whose body is cut off is a "Bad response" with no offline event, because a status line
// arrived; the good disk copy is kept. A cut-off 404 still maps to NOT_FOUND, so the status
// decides before the body is read.
TEST_F(RiotRequest, AnAnswerCutOffAfterItsHeadIsABadResponseFromAnOnlineService) {
  const std::string path = "/lol/match/v5/matches/EUW1_2";
  f.service.riot("euw1", path, test::Reply::json(R"({"info":{"gameId":2}})"));
  ASSERT_TRUE(get(path, 1s));
  f.clock->advance(2s);
  test::Reply half = test::Reply::json(R"({"info":{"gameId":2,"padding":"0123456789012345678901234567890"}})");
  half.cut_off = true;
  f.service.riot("euw1", path, half);
  auto r = get(path, 1s);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("Bad response: answer cut off: ")) << r.error();
  EXPECT_TRUE(f.events("server-status").empty()) << "the service answered: it is not offline";
  auto copy = f.run(f.cache->read_disk_cache("euw1" + path));
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, bj::parse(R"({"info":{"gameId":2}})"));

  // Other statuses keep their meaning when their body breaks off.
  test::Reply gone = test::Reply::json(R"({"status":{"message":"Data not found","status_code":404}})", 404);
  gone.cut_off = true;
  f.service.riot("euw1", path, gone);
  auto missing = get(path, 1s);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "NOT_FOUND");
}

// server-status fires only on a change: three unreachable calls raise one offline:true, and two
// answered calls after clear_routes raise one offline:false.
TEST_F(RiotRequest, OfflineEventOnlyOnChange) {
  go_offline();
  for (int i = 0; i < 3; ++i) {
    auto r = get("/lol/x", std::nullopt);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "SERVER_UNREACHABLE");
  }
  EXPECT_EQ(f.events("server-status"), std::vector<std::string>{R"({"offline":true})"});
  f.service.server().clear_routes();  // any answer, even a 404, means the service is back
  EXPECT_FALSE(get("/lol/x", std::nullopt));
  EXPECT_FALSE(get("/lol/y", std::nullopt));
  EXPECT_EQ(f.events("server-status"), (std::vector<std::string>{R"({"offline":true})", R"({"offline":false})"}));
}

// Decimal digits with at most one leading '+' give that many seconds, clamped to 1..60 (0 gives 1,
// 120 gives 60). Spaces, a minus sign, dates, an absent or empty header and control bytes fall
// back to 5 s, as does the second 20-digit value.
TEST(RateLimit, RetryAfterForms) {
  struct Case {
    std::optional<std::string_view> header;
    long seconds;
  };
  const Case cases[] = {
      {"0", 1},       {"1", 1},        {"59", 59},   {"60", 60},        {"120", 60},
      {"+7", 7},      {"  7", 5},      {"soon", 5},  {"-3", 5},         {"Wed, 21 Oct 2015 07:28:00 GMT", 5},
      {std::nullopt, 5}, {"", 5},      {"+", 5},     {"-", 5},          {"++7", 5},
      {"18446744073709551615", 60},    {"18446744073709551616", 5},   {"7\x01", 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(retry_after_wait(c.header).count(), c.seconds) << (c.header ? std::string(*c.header) : "(none)");
}

// Each 429 with Retry-After +7 records a 7 s sleep on the fake clock with no real wait, then
// retries; the third attempt succeeds.
TEST_F(RiotRequest, RateLimitedAnswersWaitThenRetry) {
  std::atomic<int> calls{0};
  f.service.riot("euw1", "/lol/limited", [&](const test::RecordedRequest&) {
    if (calls++ < 2) return test::Reply{429, {{"Retry-After", "+7"}}, ""};
    return test::Reply::json(R"({"ok":true})");
  });
  auto r = get("/lol/limited");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(calls.load(), 3);
  EXPECT_EQ(f.clock->sleeps(), (std::vector<Clock::duration>{7s, 7s}));
}

// With 60 s waits, requests go out at 0, 60, 120, 180 and 240 s, and the one due at 300 s is not
// made. With 59 s waits, the one at 295 s is still made, so the budget ends between 295 and 300 s.
TEST_F(RiotRequest, RateLimitGivesUpAfterItsBudget) {
  f.service.riot("euw1", "/lol/always", test::Reply{429, {{"retry-after", "60"}}, ""});
  auto r = get("/lol/always");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "The Tarnwick server is busy (Riot rate limit). Try again in a few minutes.");
  EXPECT_EQ(riot_requests(), 5u);  // at 0, 60, 120, 180 and 240 s

  // A 429 just under the budget still waits and tries once more.
  f.service.riot("euw1", "/lol/nearly", test::Reply{429, {{"retry-after", "59"}}, ""});
  auto before = riot_requests();
  auto again = get("/lol/nearly");
  ASSERT_FALSE(again);
  EXPECT_EQ(riot_requests() - before, 6u);  // 0, 59, 118, 177, 236, then 295 s
}

// Platforms must be known lowercase names. Paths must start with '/' and have no empty, '.' or
// '..' segments (encoded ones included), no encoded slash or backslash, no trailing slash,
// fragment, space, bad escape, or '/' inside the query.
TEST_F(RiotRequest, PathsThatCouldLeaveTheRiotPrefixAreRefused) {
  struct Case {
    std::string platform;
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {"EUW1", "/lol/x", "Unknown platform 'EUW1'"},
      {"euw1/..", "/lol/x", "Unknown platform 'euw1/..'"},
      {"", "/lol/x", "Unknown platform ''"},
      {"euw1", "/../../auth/signout", "Invalid id"},
      {"euw1", "/lol/./x", "Invalid id"},
      {"euw1", "/lol/%2e%2E/x", "Invalid id"},
      {"euw1", "/lol/a%2Fb", "Invalid id"},
      {"euw1", "/lol/a%5cb", "Invalid id"},
      {"euw1", "/lol//x", "Invalid id"},
      {"euw1", "/lol/x/", "Invalid id"},
      {"euw1", "lol/x", "Invalid id"},
      {"euw1", "/lol/x#frag", "Invalid id"},
      {"euw1", "/lol/a b", "Invalid id"},
      {"euw1", "/lol/%zz", "Invalid id"},
      {"euw1", "/lol/x?a=%", "Invalid id"},
      {"euw1", "/lol/x?next=/auth", "Invalid id"},
      {"euw1", "@evil.example/x", "Invalid id"},
  };
  // Every case fails before sending, which the empty request log below confirms.
  for (const auto& c : cases) {
    auto r = get(c.path, 600s, c.platform);
    ASSERT_FALSE(r) << c.platform << c.path;
    EXPECT_EQ(r.error(), c.error) << c.platform << c.path;
  }
  EXPECT_TRUE(f.service.server().requests().empty());

  // What the callers legitimately send passes.
  f.service.riot("europe", "/riot/account/v1/accounts/by-riot-id/J%C3%B6rn%20A/EUW", test::Reply::json(R"({"puuid":"p"})"));
  f.service.riot("sea", "/lol/match/v5/matches/by-puuid/p-1/ids?start=0&count=20&queue=420", test::Reply::json("[]"));
  EXPECT_TRUE(get("/riot/account/v1/accounts/by-riot-id/J%C3%B6rn%20A/EUW", 600s, "europe"));
  EXPECT_TRUE(get("/lol/match/v5/matches/by-puuid/p-1/ids?start=0&count=20&queue=420", 600s, "sea"));
}

// Platforms map to their regional routes, while uppercase names and region names are not
// platforms. validate_id allows up to 99 characters and refuses 100, empty, space, '#', non-ASCII
// bytes, '/' and "..".
TEST(RiotIds, PlatformRegionAndValidateId) {
  EXPECT_EQ(platform_region("euw1"), "europe");
  EXPECT_EQ(platform_region("ru"), "europe");
  EXPECT_EQ(platform_region("na1"), "americas");
  EXPECT_EQ(platform_region("jp1"), "asia");
  EXPECT_EQ(platform_region("vn2"), "sea");
  EXPECT_FALSE(platform_region("EUW1"));
  EXPECT_FALSE(platform_region("europe"));

  EXPECT_TRUE(validate_id(std::string(99, 'a')));
  EXPECT_TRUE(validate_id("EUW1_7012345678"));
  for (std::string bad : {std::string(100, 'a'), std::string(), std::string("a b"), std::string("Name#TAG"),
                          std::string("J\xC3\xB6rn"), std::string("a/b"), std::string("..")}) {
    auto r = validate_id(bad);
    ASSERT_FALSE(r) << bad;
    EXPECT_EQ(r.error(), "Invalid id");
  }
}

}  // namespace tarnwick::riot_request_test
