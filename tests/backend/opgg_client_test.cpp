// The op.gg MCP client against a fake MCP server: the exact messages, the
// session and its one renewal, every failure text, and the result cache's
// lifetimes on a hand-driven clock.
#include <boost/json/value.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "core/json/json.hpp"
#include "opgg/mcp_client.hpp"
#include "opgg/mcp_reply.hpp"
#include "peers/fake_opgg.hpp"
#include "runtime/gather.hpp"
#include "runtime/runtime.hpp"
#include "support/error_of.hpp"
#include "support/fake_clock.hpp"
#include "support/wait.hpp"
#include "tarnwick_version.hpp"

namespace tarnwick::opgg_client_test {
namespace {

namespace bj = boost::json;
using test::FakeOpggMcp;
using test::McpFraming;
using test::ToolAnswer;
using namespace std::chrono_literals;

// kChampionText is a declaration line followed by a data line, which the client reads into
// {"id":1,"name":"Annie"}, as the first test expects.
constexpr const char* kTool = "lol_get_champion_analysis";
constexpr const char* kChampionText = "class Champion: id, name\nChampion(1, \"Annie\")";

using testing::error_of;

class OpggClientTest : public ::testing::Test {
 protected:
  // Every test starts with the fake answering kTool with this text; cases that need other answers
  // script the fake further.
  OpggClientTest() { opgg.tool(kTool, kChampionText); }

  // Each client gets its own HTTP client and the fixture's fake clock, so cached answers age only
  // when a test advances the clock.
  std::shared_ptr<OpggClient> make_client(std::string endpoint) {
    auto http = net::HttpClient::create(runtime.executor(), {.user_agent = "test"}).value();
    return std::make_shared<OpggClient>(http, OpggClientOptions{.endpoint = std::move(endpoint), .clock = clock});
  }

  // Defaults: the champion ANNIE, an hour's lifetime, and no check on the value before it is
  // cached.
  Result<bj::value> call(bj::object args = {{"champion", "ANNIE"}}, std::chrono::seconds lifetime = 3600s,
                         CacheCheck check = nullptr) {
    return runtime.block_on(mcp_call_tool(*client, kTool, std::move(args), lifetime, check));
  }

  Runtime runtime{2, 1};
  FakeOpggMcp opgg;
  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>();
  // Declared after runtime, opgg and clock, so those members are already built when make_client
  // runs in this initializer.
  std::shared_ptr<OpggClient> client = make_client(opgg.url());
};

TEST_F(OpggClientTest, FirstCallOpensTheSessionAndLaterCallsOnlyCallTheTool) {
  auto value = call({{"position", "mid"}, {"champion", "ANNIE"}});
  ASSERT_TRUE(value) << value.error();
  EXPECT_EQ(json::write(*value), R"({"id":1,"name":"Annie"})");

  // The first call sends three posts: initialize with id 0, the initialized notification with no
  // id, and the tool call with id 1.
  auto requests = opgg.server().requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].body,
            R"({"id":0,"jsonrpc":"2.0","method":"initialize","params":{"capabilities":{},)"
            R"("clientInfo":{"name":"tarnwick","version":")" + std::string(kVersion) +
                R"("},"protocolVersion":"2025-06-18"}})");
  EXPECT_EQ(requests[1].body, R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
  // The caller's arguments go out unchanged, keys in ascending order.
  EXPECT_EQ(requests[2].body, R"({"id":1,"jsonrpc":"2.0","method":"tools/call","params":)"
                              R"({"arguments":{"champion":"ANNIE","position":"mid"},"name":"lol_get_champion_analysis"}})");
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/mcp");
    EXPECT_EQ(r.header("Accept"), "application/json, text/event-stream");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
  }
  // Only initialize goes without a session header; the fake's reply to it hands out session-1,
  // which every later post carries.
  EXPECT_EQ(requests[0].header("Mcp-Session-Id"), std::nullopt);
  EXPECT_EQ(requests[1].header("Mcp-Session-Id"), "session-1");
  EXPECT_EQ(requests[2].header("Mcp-Session-Id"), "session-1");

  // A second call, even with other arguments, reuses the session and adds only its tool call.
  ASSERT_TRUE(call({{"champion", "AHRI"}}));
  requests = opgg.server().requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[3].header("Mcp-Session-Id"), "session-1");
}

TEST_F(OpggClientTest, ConcurrentFirstCallsShareOneInitialize) {
  // Holding initialize for 300 ms keeps it open while all three calls arrive, so they all wait on
  // the same one.
  opgg.delay_initialize(300ms);
  auto many = [this]() -> Task<std::vector<Result<bj::value>>> {
    using namespace asio::experimental::awaitable_operators;
    auto ask = [this](std::string champion) -> Task<Result<bj::value>> {
      bj::object args{{"champion", champion}};
      std::string tool = kTool;
      co_return co_await mcp_call_tool(*client, std::move(tool), std::move(args), 3600s);
    };
    auto a = ask("A"), b = ask("B"), c = ask("C");
    // The && operator runs the three calls concurrently and waits for all of them.
    auto [x, y, z] = co_await (std::move(a) && std::move(b) && std::move(c));
    co_return std::vector<Result<bj::value>>{x, y, z};
  };
  for (const auto& r : runtime.block_on(many())) EXPECT_TRUE(r) << r.error();
  EXPECT_EQ(opgg.count("initialize"), 1u);
  EXPECT_EQ(opgg.count("notifications/initialized"), 1u);
  EXPECT_EQ(opgg.count("tools/call"), 3u);
}

TEST_F(OpggClientTest, CallersWaitingForAHangingInitializeShareItsFailure) {
  // op.gg answers initialize far later than the client waits: the six
  // callers of one matchup-tips request wait for one initialize and share its
  // time-out instead of each starting its own after it.
  auto http = net::HttpClient::create(runtime.executor(), {.user_agent = "test", .default_timeout = 1s}).value();
  // A one-second timeout against a sixty-second initialize delay makes the shared initialize time
  // out.
  client = std::make_shared<OpggClient>(http, OpggClientOptions{.endpoint = opgg.url(), .clock = clock});
  opgg.delay_initialize(60s);
  auto six = [this]() -> Task<std::vector<Result<bj::value>>> {
    std::vector<Task<Result<bj::value>>> calls;
    for (int i = 0; i < 6; ++i) {
      bj::object args{{"champion", "C" + std::to_string(i)}};
      // Six concurrent calls with distinct arguments, so none can be served from another call's
      // cached answer.
      calls.push_back(mcp_call_tool(*client, kTool, std::move(args), 3600s));
    }
    // Any exception in a call becomes the error "thrown", which would fail the text check below.
    auto thrown = [](std::exception_ptr) -> Result<bj::value> { return fail("thrown"); };
    co_return co_await gather(std::move(calls), std::move(thrown));
  };
  for (const auto& r : runtime.block_on(six())) EXPECT_EQ(error_of(r), "op.gg unavailable (timed out)");
  EXPECT_EQ(opgg.count("initialize"), 1u);
  EXPECT_EQ(opgg.count("tools/call"), 0u);

  // The next call starts afresh.
  opgg.delay_initialize(0ms);
  ASSERT_TRUE(call());
  EXPECT_EQ(opgg.count("initialize"), 2u);
}

TEST_F(OpggClientTest, ARejectedSessionIsRenewedOnce) {
  ASSERT_TRUE(call());
  // The fake now refuses session-1, so the next tool call is refused, the session is renewed, and
  // the call is sent again with session-2.
  opgg.expire_sessions();
  auto renewed = call({{"champion", "B"}});
  ASSERT_TRUE(renewed) << renewed.error();
  EXPECT_EQ(opgg.count("initialize"), 2u);
  EXPECT_EQ(opgg.count("notifications/initialized"), 2u);
  auto tool_calls = opgg.calls("tools/call");
  // Three tool calls: the first call's, the refused one and its resend.
  ASSERT_EQ(tool_calls.size(), 3u);
  EXPECT_EQ(tool_calls[1].header("Mcp-Session-Id"), "session-1");
  EXPECT_EQ(tool_calls[2].header("Mcp-Session-Id"), "session-2");

  // A 400 renews too; a second rejection ends the call.
  opgg.fail_next_tool_calls({400, 404});
  // The 400 triggers a renewal, making the third initialize, and the resend's 404 is returned
  // without another renewal: two more tool calls, five in all.
  EXPECT_EQ(error_of(call({{"champion", "C"}})), "op.gg unavailable (HTTP 404)");
  EXPECT_EQ(opgg.count("initialize"), 3u);
  EXPECT_EQ(opgg.count("tools/call"), 5u);

  // Other statuses are not retried.
  for (unsigned status : {401u, 500u}) {
    // 401 and 500 each fail on the first post with no renewal: one tool call apiece and no new
    // initialize.
    opgg.fail_next_tool_calls({status});
    EXPECT_EQ(error_of(call({{"champion", "D"}})), "op.gg unavailable (HTTP " + std::to_string(status) + ")");
  }
  EXPECT_EQ(opgg.count("initialize"), 3u);
  EXPECT_EQ(opgg.count("tools/call"), 7u);
}

TEST_F(OpggClientTest, ARefusedSessionIsNotUsedAgainAfterAFailedRenewal) {
  ASSERT_TRUE(call());
  // A 404 starts a renewal, and that initialize fails with 503, which is the error the caller
  // gets.
  opgg.fail_next_tool_calls({404});
  opgg.fail_next_initialize(test::Reply::json("{}", 503));
  EXPECT_EQ(error_of(call({{"champion", "B"}})), "op.gg unavailable (HTTP 503)");
  // The next call opens a new session rather than sending the refused one again.
  ASSERT_TRUE(call({{"champion", "C"}}));
  EXPECT_EQ(opgg.count("initialize"), 3u);
  EXPECT_EQ(opgg.calls("tools/call").back().header("Mcp-Session-Id"), "session-2");
}

TEST_F(OpggClientTest, CallersThatCameDuringAFailingRenewalShareItsFailure) {
  // op.gg refuses the session, then hangs on initialize. Callers that come
  // while the renewal runs take its time-out: none posts the refused session
  // again and times out on a renewal of its own after it.
  auto http = net::HttpClient::create(runtime.executor(), {.user_agent = "test", .default_timeout = 2s}).value();
  // The two-second timeout is shorter than the sixty-second initialize delay.
  client = std::make_shared<OpggClient>(http, OpggClientOptions{.endpoint = opgg.url(), .clock = clock});
  ASSERT_TRUE(call());
  opgg.expire_sessions();
  opgg.delay_initialize(60s);
  // The refused call runs on its own thread and blocks in its renewal; the wait below makes sure
  // that renewal's initialize has reached the fake before the four calls start.
  auto refused = std::async(std::launch::async, [this] { return call({{"champion", "B"}}); });
  ASSERT_TRUE(testing::wait_until([&] { return opgg.count("initialize") == 2; }));
  auto four = [this]() -> Task<std::vector<Result<bj::value>>> {
    std::vector<Task<Result<bj::value>>> calls;
    for (int i = 0; i < 4; ++i) {
      bj::object args{{"champion", "C" + std::to_string(i)}};
      calls.push_back(mcp_call_tool(*client, kTool, std::move(args), 3600s));
    }
    auto thrown = [](std::exception_ptr) -> Result<bj::value> { return fail("thrown"); };
    co_return co_await gather(std::move(calls), std::move(thrown));
  };
  for (const auto& r : runtime.block_on(four())) EXPECT_EQ(error_of(r), "op.gg unavailable (timed out)");
  EXPECT_EQ(error_of(refused.get()), "op.gg unavailable (timed out)");
  // Still two initializes: the first session's and the hanging renewal, which all five callers
  // shared.
  EXPECT_EQ(opgg.count("initialize"), 2u);
  // The first call's and the refused one's.
  EXPECT_EQ(opgg.count("tools/call"), 2u);
}

TEST_F(OpggClientTest, ACallerRefusedAfterAnotherRenewedTakesTheNewSession) {
  ASSERT_TRUE(call());
  opgg.expire_sessions();
  // B's refusal of session-1 comes back only once A has renewed it.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // B's tool call with session-1 is held until release is set and is then refused with 404.
  opgg.server().on(
      [](const test::RecordedRequest& r) {
        return r.body.find(R"("champion":"B")") != std::string::npos && r.header("Mcp-Session-Id") == "session-1";
      },
      [released](const test::RecordedRequest&) {
        released.wait_for(5s);
        return test::Reply::json(R"({"error":"unknown session"})", 404);
      });
  auto late = std::async(std::launch::async, [this] { return call({{"champion", "B"}}); });
  // Four requests: the first call's three posts and B's held tool call, so B is already waiting on
  // session-1 when A calls.
  ASSERT_TRUE(opgg.server().wait_for_requests(4));
  // A's post with session-1 is refused by the expired fake, so A renews and gets session-2.
  auto renewed = call({{"champion", "A"}});
  release.set_value();
  ASSERT_TRUE(renewed) << renewed.error();
  auto answer = late.get();
  ASSERT_TRUE(answer) << answer.error();
  // B, refused after A's renewal, resends with session-2 without a third initialize.
  EXPECT_EQ(opgg.count("initialize"), 2u);
  EXPECT_EQ(opgg.calls("tools/call").back().header("Mcp-Session-Id"), "session-2");
}

TEST_F(OpggClientTest, EachFailureHasItsText) {
  // Two bytes of one two-byte character, then 250 x; the expected text keeps the first 201 bytes,
  // which is the whole character and 199 x.
  std::string long_text = "\xC3\xA9" + std::string(250, 'x');
  struct Case {
    const char* name;
    std::function<void(FakeOpggMcp&)> script;
    std::string error;
  };
  // Tool calls answer this body; the session is opened as usual.
  auto raw = [](std::string body) {
    // Answers every tool call with a fixed body, while initialize is left to the fake's usual
    // handling.
    return [body](FakeOpggMcp& f) {
      f.server().on([](const test::RecordedRequest& r) { return r.body.find("tools/call") != std::string::npos; },
                    test::always(test::Reply::json(body)));
    };
  };
  // The huge body's padding alone is 5 << 20, which is 5242880 bytes, and that case ends with the
  // too-large text.
  const Case cases[] = {
      {"tool error", [&](FakeOpggMcp& f) { f.tool(kTool, ToolAnswer{long_text, true}); },
       "op.gg: " + long_text.substr(0, 201)},
      {"json-rpc error", [](FakeOpggMcp& f) { f.tool(kTool, ToolAnswer{"", false, McpFraming::Json, "rate limited"}); },
       "op.gg: rate limited"},
      {"no result", raw(R"({"jsonrpc":"2.0","id":1,"error":{"code":1}})"), "op.gg: unknown error"},
      {"unreadable body", raw("<html>busy</html>"), "op.gg unavailable (unreadable response)"},
      {"empty stream", raw("event: ping\n\n"), "op.gg unavailable (unreadable response)"},
      {"declarations only", [](FakeOpggMcp& f) { f.tool(kTool, "class A: x\n\n"); }, "Could not read op.gg response"},
      {"bad notation", [](FakeOpggMcp& f) { f.tool(kTool, "A(1,"); }, "Could not read op.gg response"},
      {"no session header", [](FakeOpggMcp& f) { f.fail_next_initialize(test::Reply::json("{}")); },
       "op.gg did not return a session"},
      {"unusable session header",
       [](FakeOpggMcp& f) {
         auto reply = test::Reply::json("{}");
         reply.headers.emplace_back("Mcp-Session-Id", "a\x01z");
         f.fail_next_initialize(reply);
       },
       "op.gg did not return a session"},
      {"initialize refused", [](FakeOpggMcp& f) { f.fail_next_initialize(test::Reply::json("{}", 500)); },
       "op.gg unavailable (HTTP 500)"},
      {"huge body", raw("{\"pad\":\"" + std::string(5u << 20, 'x') + "\"}"),
       "op.gg unavailable (response body too large)"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh fake and client, so no session or cache entry carries over.
    FakeOpggMcp fake;
    fake.tool(kTool, kChampionText);
    c.script(fake);
    client = make_client(fake.url());
    auto r = call();
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error(), c.error) << c.name;
    // No failed call leaves an entry in the cache.
    EXPECT_EQ(client->cached_entries(), 0u) << c.name;
  }
}

TEST_F(OpggClientTest, AddressesOtherThanHttpsOrLoopbackSendNothing) {
  // Plain http to a remote host, another scheme, a host that only starts with the loopback
  // address, and a loopback address with user info are all refused before any request.
  for (const char* url : {"http://example.com/mcp", "ftp://127.0.0.1/mcp", "http://127.0.0.1.evil.example/mcp",
                          "http://user@127.0.0.1/mcp"}) {
    client = make_client(url);
    EXPECT_EQ(error_of(call()), "op.gg unavailable (the op.gg address must use https)") << url;
  }
  // Nobody listening: the HTTP client's description of the failure.
  std::string gone;
  {
    // The fake is destroyed at the end of this block, so nobody is listening at its address.
    FakeOpggMcp closed;
    gone = closed.url();
  }
  client = make_client(gone);
  auto r = call();
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().starts_with("op.gg unavailable (")) << r.error();
  // The error keeps the unavailable prefix but carries the HTTP client's own text, not a status.
  EXPECT_FALSE(r.error().starts_with("op.gg unavailable (HTTP")) << r.error();
}

TEST_F(OpggClientTest, EventStreamsAndPaddedBodiesAreRead) {
  // Both stream framings are expected to yield the same value as plain JSON.
  for (auto framing : {McpFraming::Stream, McpFraming::SplitStream}) {
    FakeOpggMcp fake;
    fake.tool(kTool, ToolAnswer{kChampionText, false, framing});
    client = make_client(fake.url());
    auto r = call();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(json::write(*r), R"({"id":1,"name":"Annie"})");
  }
  // A body that starts with "{" is JSON even when it reads like a stream.
  EXPECT_EQ(error_of(read_mcp_body(" \n{\"a\":1}\ndata: {\"b\":2}")), "unreadable response");
  // Whitespace around a JSON body, tabs and line breaks included, is ignored.
  EXPECT_EQ(json::write(read_mcp_body("\t\r\n {\"a\":1} ").value()), R"({"a":1})");
  // Of several data lines, the last one is the answer.
  EXPECT_EQ(json::write(read_mcp_body("data: {\"a\":1}\r\ndata: {\"b\":2}\r\n").value()), R"({"b":2})");
}

TEST(McpToolText, DeclarationsAndDataLines) {
  struct Case {
    const char* text;
    const char* json;
  };
  const Case cases[] = {
      {"class Champion:  id,  name\n\nChampion(1, \"Annie\")", R"({"id":1,"name":"Annie"})"},
      {"Champion(1, \"Annie\")\r\n  \r\nclass Champion: id, name, \r\n", R"({"id":1,"name":"Annie"})"},
      {"class P: a\nclass P: b\nP(1)", R"({"b":1})"},   // the later declaration wins
      {"[1,\n2]", "[1,2]"},                            // data lines joined with nothing between
      {"class NoColon\nP(1)", R"({"_0":1})"},          // a declaration without ":" is dropped
  };
  for (const auto& c : cases) {
    auto v = parse_tool_text(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(json::write(*v), c.json) << c.text;
  }
  // "isError" counts only as the JSON value true.
  auto reply = json::read_strict(R"({"result":{"content":[{"text":"x"}],"isError":"true"}})").value();
  EXPECT_EQ(mcp_tool_text(reply).value(), "x");
  // An empty content list reads as empty text, not as an error.
  EXPECT_EQ(mcp_tool_text(json::read_strict(R"({"result":{"content":[]}})").value()).value(), "");
}

TEST_F(OpggClientTest, CachedAnswersLiveAsLongAsTheCallerSays) {
  ASSERT_TRUE(call());
  // At 3599 seconds the entry is still younger than its hour and is served from the cache.
  clock->advance(3599s);
  ASSERT_TRUE(call());
  EXPECT_EQ(opgg.count("tools/call"), 1u);
  // The lane-meta caller's six hours read the same entry.
  ASSERT_TRUE(call({{"champion", "ANNIE"}}, 21600s));
  // Still one tool call: the young entry served the six-hour caller.
  EXPECT_EQ(opgg.count("tools/call"), 1u);
  // At exactly 3600 seconds the one-hour caller no longer takes the entry and asks again.
  clock->advance(1s);
  ASSERT_TRUE(call());
  EXPECT_EQ(opgg.count("tools/call"), 2u);
  // The refetch stored anew: served again without a request.
  ASSERT_TRUE(call());
  EXPECT_EQ(opgg.count("tools/call"), 2u);
}

TEST_F(OpggClientTest, AValueFailingTheCallersCheckIsNotKept) {
  // Nothing() parses but fails holds_data_object, so with that check neither call keeps the value
  // and both ask op.gg.
  opgg.tool(kTool, "Nothing()");
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(call({{"champion", "X"}}, 3600s, &holds_data_object));
  EXPECT_EQ(opgg.count("tools/call"), 2u);
  // Without a check every value is kept.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(call({{"champion", "Y"}}));
  // Without the check the first Y is kept, and the second Y is served from it.
  EXPECT_EQ(opgg.count("tools/call"), 3u);
}

TEST_F(OpggClientTest, AStoreIntoAFullCacheSweepsEntriesAnHourOld) {
  auto store = [&](int from, int to) {
    for (int i = from; i < to; ++i) ASSERT_TRUE(call({{"champion", "C" + std::to_string(i)}}));
  };
  // 60 entries at time zero and 41 a second later: 101 held before the sweep.
  store(0, 60);
  clock->advance(1s);
  store(60, 101);
  EXPECT_EQ(client->cached_entries(), 101u);
  // The first 60 are now exactly an hour old, the other 41 a second younger.
  clock->advance(3599s);
  // Storing the 102nd entry into the full cache sweeps the 60 that are an hour old, leaving the 41
  // and the new one.
  store(101, 102);
  EXPECT_EQ(client->cached_entries(), 42u);
  // A lane-meta answer kept for six hours is swept as well.
  auto before = opgg.count("tools/call");
  // C0's entry was swept, so even a six-hour caller has to ask op.gg again.
  ASSERT_TRUE(call({{"champion", "C0"}}, 21600s));
  EXPECT_EQ(opgg.count("tools/call"), before + 1);
}

}  // namespace
}  // namespace tarnwick::opgg_client_test
