/*
 * Tests the command dispatcher: exact name lookup, argument checking and its error texts,
 * exceptions in handlers, the state a command needs, and the shape of the command table.
 * TestApp::call looks a command up by name and runs it with a JSON body, while run_row skips the
 * lookup and hands a single CommandRow and a CommandRequest straight to run_command. Argument
 * rules go through read_args, which checks a body against an array of ArgSpec, and arg_specs and
 * args_as, which derive those specs from a described struct and fill it back. Each TEST builds its
 * own TestApp, so no state carries over between them.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <future>
#include <set>

#include "app/app_state.hpp"
#include "app/dispatcher.hpp"
#include "runtime/runtime.hpp"
#include "support/test_app.hpp"

namespace tarnwick::dispatcher_test {

using tarnwick::testing::TestApp;
namespace bj = boost::json;

// Lookup matches the exact bytes, so a capital letter, a leading or trailing space, the empty
// name, a 22-character name and a missing underscore all miss, and the error repeats the name
// unchanged.
TEST(Dispatcher, RejectsNamesOutsideTheTableAsSent) {
  TestApp t;
  for (const std::string& name : std::vector<std::string>{"get_Settings", " get_settings", "get_settings ", "", std::string(22, 'a'), "getsettings"}) {
    auto r = t.call(name);
    ASSERT_FALSE(r) << name;
    EXPECT_EQ(r.error(), "Command " + name + " not found");
  }
}

// The reply is the settings record serialised as JSON with its defaults: null identity fields and
// the na1 platform. The unknown "unused" key does not make the call fail.
TEST(Dispatcher, GetSettingsAnswersTheRecordAndIgnoresExtraKeys) {
  TestApp t;
  auto r = t.call("get_settings", bj::object{{"unused", 1}});
  ASSERT_TRUE(r) << r.error();
  // The server address defaults to the configuration's (a dead loopback one here).
  EXPECT_EQ(*r, R"({"gameName":null,"tagLine":null,"platform":"na1","puuid":null,"serverUrl":")" +
                    t.app().config().serverUrl + R"("})");
}

namespace {

// This type does not derive from std::exception, so only a catch-all can catch it; the expected
// "unknown exception" text comes from that path.
struct NotAnException {};

// Throws at once on the thread that calls the handler, before any reply exists.
Reply throw_directly(const CommandCall&) { throw NotAnException{}; }

// Because the body contains co_return this is a coroutine, so the throw is raised inside the task
// and must come back out through it rather than from the call itself.
Task<Reply> throw_in_task(CommandCall) {
  throw NotAnException{};
  co_return null_reply();
}

// The job throws on a blocking thread, and the exception has to cross back through the awaited
// run_blocking into this task.
Task<Reply> throw_in_blocking_job(CommandCall call) {
  auto job = []() -> bool { throw NotAnException{}; };
  co_await call.app.runtime().run_blocking(std::move(job));
  co_return null_reply();
}

// A working blocking job, run after the throwing rounds to show that a blocking thread still
// answers.
Task<Reply> answer_from_blocking_job(CommandCall call) {
  auto job = [] { return Reply(std::string("\"alive\"")); };
  co_return co_await call.app.runtime().run_blocking(std::move(job));
}

// The promise is held through a shared_ptr that the callback copies, so a reply arriving after the
// ten-second wait has given up still finds a live promise. A missing reply becomes fail("no
// answer"), which turns a hang into a failed comparison.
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
      command_row<&throw_directly>("direct", false),
      command_row<&throw_in_task>("task", false),
      command_row<&throw_in_blocking_job>("blocking", false),
  };
  for (int round = 0; round < 3; ++round)
    for (const auto& row : throwing)
      EXPECT_EQ(run_row(t, row), Reply(fail("internal error: unknown exception"))) << row.name;
  // This needs a free blocking thread, so it would get "no answer" if the nine throws above had
  // used up the workers.
  const CommandRow alive = command_row<&answer_from_blocking_job>("alive", false);
  EXPECT_EQ(run_row(t, alive), Reply(std::string("\"alive\"")));
}

// Each error is the prefix naming the key and the command, followed by the reason. An array body
// has no keys, so it reads as a missing key just like an empty object. Null and wrong-type values
// report the JSON value that was received.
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
  // A bytes payload has no named keys, so it is rejected with its own reason instead of "missing
  // required key".
  auto bytes = t.call_body("open_patch_notes", BytesPayload{"raw"});
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.error(), prefix + "command open_patch_notes expected a value for key url but the IPC call used a bytes payload");
}

// n is a required Integer, s an optional SmallInteger and ids an optional TextArray. Integer
// accepts signed 64-bit values, so 9223372036854775807 passes and one more fails. SmallInteger
// accepts 0 to 4294967295, so -1 and 4294967296 fail. A null optional passes, and a TextArray
// passes only when every element is a string, the empty array included.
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
  // The typed view reads accepted values back by key, and an absent optional reads as empty.
  auto typed = read_args("cmd", specs, CommandBody{bj::parse(R"({"n":7,"s":3})")});
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->integer("n"), 7);
  EXPECT_EQ(typed->opt_small("s"), 3u);
  EXPECT_FALSE(typed->opt_text("ids"));
}

// With run_setup false no application state is registered, so a command that needs it fails with
// an error naming the command.
TEST(Dispatcher, CommandNeedsRegisteredState) {
  TestApp t(tarnwick::testing::hermetic_config(), /*run_setup=*/false);
  auto r = t.call("get_settings");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("get_settings"), std::string::npos);
  // A command that takes no state still runs.
  EXPECT_FALSE(t.call("open_patch_notes", bj::object{{"url", "x"}}).error().starts_with("application state"));
}

// Every row has a unique name 7 to 25 characters long and a non-null run pointer.
TEST(Dispatcher, TableNamesAreUniqueAndWellFormed) {
  std::set<std::string_view> seen;
  for (const auto& row : command_table()) {
    EXPECT_TRUE(seen.insert(row.name).second) << row.name;
    EXPECT_GE(row.name.size(), 7u);
    EXPECT_LE(row.name.size(), 25u);
    EXPECT_TRUE(row.run != nullptr) << row.name;
  }
}

// Where a row runs follows from its handler's type: these answer at once on
// the calling thread, every other command runs as a task.
TEST(Dispatcher, AtOnceRowsAreTheShortOnes) {
  // The comparison is exact, so a handler type that changes a row's mode to or from AtOnce needs
  // this set changed with it.
  const std::set<std::string_view> at_once = {
      "get_settings",  "settings_backup_info", "cancel_sign_in",   "open_patch_notes", "get_performance_state",
      "start_performance_refresh", "pending_update", "set_server", "compare_state",    "lcu_status",
      "list_presets",  "delete_preset",        "clear_cache",      "start_load_older", "start_compare"};
  std::set<std::string_view> found;
  for (const auto& row : command_table())
    if (row.mode == RunMode::AtOnce) found.insert(row.name);
  EXPECT_EQ(found, at_once);
}

namespace {

// Fails only for an integer 0; any other value, including other types, passes.
Result<void> no_zero(const bj::value& v) {
  if (v.is_int64() && v.get_int64() == 0) return fail("zero");
  return {};
}

// Each field's type picks its ArgKind. std::optional makes an argument optional, and CheckedValue
// and CheckedRecord attach no_zero as the check.
struct Sample {
  std::string name;
  std::uint32_t count;
  std::optional<std::int64_t> before;
  std::optional<std::vector<std::string>> ids;
  std::optional<bool> on;
  CheckedValue<&no_zero> value;
  std::optional<CheckedRecord<&no_zero>> record;
};
// The described member list sets the order that arg_specs yields and that args_as fills.
BOOST_DESCRIBE_STRUCT(Sample, (), (name, count, before, ids, on, value, record))

}  // namespace

// The argument struct gives the row's specs in declared order and is filled
// from what read_args accepted; absent and null optionals are empty.
TEST(Dispatcher, DescribedArguments) {
  auto specs = arg_specs<Sample>();
  ASSERT_EQ(specs.size(), 7u);
  const std::pair<std::string_view, ArgKind> kinds[] = {
      {"name", ArgKind::Text},       {"count", ArgKind::SmallInteger}, {"before", ArgKind::Integer},
      {"ids", ArgKind::TextArray},   {"on", ArgKind::Boolean},         {"value", ArgKind::Value},
      {"record", ArgKind::Record}};
  for (std::size_t i = 0; i < specs.size(); ++i) {
    EXPECT_EQ(specs[i].key, kinds[i].first);
    EXPECT_EQ(specs[i].kind, kinds[i].second) << specs[i].key;
    // name and count are required, value is required but, as the bare body shows, accepts null,
    // and the rest are optional.
    EXPECT_EQ(specs[i].optional, i >= 2 && i != 5) << specs[i].key;
    // Only the two checked fields, value and record, carry a check pointer.
    EXPECT_EQ(specs[i].check != nullptr, i >= 5) << specs[i].key;
  }
  // The integer 0 for value fails no_zero, and the check's own text follows the usual prefix.
  EXPECT_EQ(read_args("cmd", specs, CommandBody{bj::parse(R"({"name":"a","count":1,"value":0})")}).error(),
            "invalid args `value` for command `cmd`: zero");

  // count sits at the uint32 maximum. The array given for value is not an int64, so no_zero lets
  // it through.
  auto full = read_args("cmd", specs, CommandBody{bj::parse(
      R"({"name":"a","count":4294967295,"before":-3,"ids":["x"],"on":false,"value":[1],"record":{"k":2}})")});
  ASSERT_TRUE(full) << full.error();
  auto s = args_as<Sample>(*full);
  EXPECT_EQ(s.name, "a");
  EXPECT_EQ(s.count, 4294967295u);
  EXPECT_EQ(s.before, -3);
  EXPECT_EQ(s.ids, std::vector<std::string>{"x"});
  EXPECT_EQ(s.on, false);
  EXPECT_EQ(s.value.value, bj::parse("[1]"));
  ASSERT_TRUE(s.record);
  EXPECT_EQ(s.record->value, bj::parse(R"({"k":2})"));

  // The empty name and count 0 pass, since neither kind checks emptiness or a lower bound above
  // zero. An explicit null and an absent key both leave an optional empty, while the required
  // value keeps the JSON null.
  auto bare = read_args("cmd", specs, CommandBody{bj::parse(R"({"name":"","count":0,"before":null,"on":null,"value":null})")});
  ASSERT_TRUE(bare) << bare.error();
  auto b = args_as<Sample>(*bare);
  EXPECT_FALSE(b.before);
  EXPECT_FALSE(b.ids);
  EXPECT_FALSE(b.on);
  EXPECT_TRUE(b.value.value.is_null());
  EXPECT_FALSE(b.record);
}

}  // namespace tarnwick::dispatcher_test
