#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <future>
#include <set>

#include "app/app_state.hpp"
#include "app/dispatcher.hpp"
#include "support/test_app.hpp"

using namespace tarnwick;
using tarnwick::testing::TestApp;
namespace bj = boost::json;

TEST(Dispatcher, RejectsNamesOutsideTheTableAsSent) {
  TestApp t;
  for (const std::string& name : std::vector<std::string>{"get_Settings", " get_settings", "get_settings ", "", std::string(22, 'a'), "getsettings"}) {
    auto r = t.call(name);
    ASSERT_FALSE(r) << name;
    EXPECT_EQ(r.error(), "Command " + name + " not found");
  }
}

TEST(Dispatcher, GetSettingsAnswersTheRecordAndIgnoresExtraKeys) {
  TestApp t;
  auto r = t.call("get_settings", bj::object{{"unused", 1}});
  ASSERT_TRUE(r) << r.error();
  // The server address defaults to the configuration's (a dead loopback one here).
  EXPECT_EQ(*r, R"({"gameName":null,"tagLine":null,"platform":"na1","puuid":null,"serverUrl":")" +
                    t.app().config().serverUrl + R"("})");
}

namespace {

struct NotAnException {};

Reply throw_directly(const CommandCall&) { throw NotAnException{}; }

Task<Reply> throw_in_task(CommandCall) {
  throw NotAnException{};
  co_return null_reply();
}

Task<Reply> throw_in_blocking_job(CommandCall call) {
  auto job = []() -> bool { throw NotAnException{}; };
  co_await call.app.runtime().run_blocking(std::move(job));
  co_return null_reply();
}

Task<Reply> answer_from_blocking_job(CommandCall call) {
  auto job = [] { return Reply(std::string("\"alive\"")); };
  co_return co_await call.app.runtime().run_blocking(std::move(job));
}

Reply run_row(TestApp& t, const CommandRow& row) {
  auto answer = std::make_shared<std::promise<Reply>>();
  auto future = answer->get_future();
  CommandRequest request{std::string(row.name), CommandBody{bj::object{}},
                         [answer](Reply reply) { answer->set_value(std::move(reply)); }, t.app()};
  run_command(row, request);
  if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return fail("no answer");
  return future.get();
}

}  // namespace

// Whatever a handler throws, a direct one, a task or a blocking job it
// awaits, the page gets an answer; more throws than threads show that none
// of them ended a worker.
TEST(Dispatcher, AnythingAHandlerThrowsAnswersAnInternalError) {
  TestApp t;  // two runtime workers, two blocking threads
  const CommandRow throwing[] = {
      {"direct", RunMode::Direct, {}, false, &throw_directly},
      {"task", RunMode::Task, {}, false, nullptr, &throw_in_task},
      {"blocking", RunMode::Task, {}, false, nullptr, &throw_in_blocking_job},
  };
  for (int round = 0; round < 3; ++round)
    for (const auto& row : throwing)
      EXPECT_EQ(run_row(t, row), Reply(fail("internal error: unknown exception"))) << row.name;
  const CommandRow alive{"alive", RunMode::Task, {}, false, nullptr, &answer_from_blocking_job};
  EXPECT_EQ(run_row(t, alive), Reply(std::string("\"alive\"")));
}

TEST(Dispatcher, ArgumentRejectionTexts) {
  TestApp t;
  struct Case {
    bj::value args;
    std::string error;
  };
  const std::string prefix = "invalid args `url` for command `open_patch_notes`: ";
  const Case cases[] = {
      {bj::object{}, prefix + "command open_patch_notes missing required key url"},
      {bj::array{1}, prefix + "command open_patch_notes missing required key url"},
      {bj::object{{"url", nullptr}}, prefix + "expected a string, got null"},
      {bj::object{{"url", 3}}, prefix + "expected a string, got 3"},
  };
  for (const auto& c : cases) {
    auto r = t.call("open_patch_notes", c.args);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.error);
  }
  auto bytes = t.call_body("open_patch_notes", BytesPayload{"raw"});
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.error(), prefix + "command open_patch_notes expected a value for key url but the IPC call used a bytes payload");
}

TEST(Dispatcher, ArgumentKinds) {
  constexpr ArgSpec specs[] = {
      {"n", ArgKind::Integer}, {"s", ArgKind::SmallInteger, true}, {"ids", ArgKind::TextArray, true}};
  struct Case {
    const char* body;
    bool ok;
  };
  const Case cases[] = {
      {R"({"n":-5})", true},
      {R"({"n":1.5})", false},
      {R"({"n":12.0})", false},  // a float is not an integer even when whole
      {R"({"n":9223372036854775807})", true},
      {R"({"n":9223372036854775808})", false},
      {R"({"n":1,"s":4294967295})", true},
      {R"({"n":1,"s":4294967296})", false},
      {R"({"n":1,"s":-1})", false},
      {R"({"n":1,"s":null})", true},
      {R"({"n":1,"ids":["a",2]})", false},
      {R"({"n":1,"ids":[]})", true},
  };
  for (const auto& c : cases) {
    auto r = read_args("cmd", specs, CommandBody{bj::parse(c.body)});
    EXPECT_EQ(r.has_value(), c.ok) << c.body << (r ? "" : " -> " + r.error());
  }
  // The first failing argument in reading order decides.
  auto r = read_args("cmd", specs, CommandBody{bj::parse(R"({"s":-1})")});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "invalid args `n` for command `cmd`: command cmd missing required key n");
  auto typed = read_args("cmd", specs, CommandBody{bj::parse(R"({"n":7,"s":3})")});
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->integer("n"), 7);
  EXPECT_EQ(typed->opt_small("s"), 3u);
  EXPECT_FALSE(typed->opt_text("ids"));
}

TEST(Dispatcher, CommandNeedsRegisteredState) {
  TestApp t(tarnwick::testing::hermetic_config(), /*run_setup=*/false);
  auto r = t.call("get_settings");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("get_settings"), std::string::npos);
  // A command that takes no state still runs.
  EXPECT_FALSE(t.call("open_patch_notes", bj::object{{"url", "x"}}).error().starts_with("application state"));
}

TEST(Dispatcher, TableNamesAreUniqueAndWellFormed) {
  std::set<std::string_view> seen;
  for (const auto& row : command_table()) {
    EXPECT_TRUE(seen.insert(row.name).second) << row.name;
    EXPECT_GE(row.name.size(), 7u);
    EXPECT_LE(row.name.size(), 25u);
    EXPECT_TRUE(row.mode == RunMode::Task ? row.task != nullptr
                                          : row.sync != nullptr || (row.mode == RunMode::Inline && row.inline_or_later))
        << row.name;
  }
}
