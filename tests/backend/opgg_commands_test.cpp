// The build, lane-meta, tier-list and patch-changes commands through the
// dispatcher, against fake op.gg, Data Dragon and service peers.
#include <boost/json/value.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/json/json.hpp"
#include "core/opgg/readers.hpp"
#include "support/error_of.hpp"
#include "support/memory_bounds.hpp"
#include "support/opgg_fixture.hpp"

namespace tarnwick::opgg_commands_test {
namespace {

namespace bj = boost::json;
using test::ToolAnswer;
using testing::OpggFixture;

// These are the op.gg tool names the fake answers on; the tests register answers and count tool
// calls by them.
constexpr const char* kAnalysis = "lol_get_champion_analysis";
constexpr const char* kLaneMeta = "lol_list_lane_meta_champions";

using testing::error_of;

// Builds a matcher under which a fake answer applies only to tool calls whose arguments are an
// object with a "champion" equal to key. A non-object or a missing champion does not match. The
// key is captured by value, so the lambda outlives the argument.
test::FakeOpggMcp::ArgumentMatch champion_is(std::string key) {
  return [key](const bj::value& args) {
    const auto* o = args.if_object();
    return o && o->contains("champion") && o->at("champion") == key.c_str();
  };
}

// This is op.gg's class notation: each class line declares field names, and the last line fills
// them by position. It deliberately mixes odd values: None for boots, a stray "junk" string among
// the fourth items, an empty list for the fifth items, and bare numbers (7, 5) where the sixth
// items and strong counters expect lists.
constexpr const char* kFullBuild = R"(class Answer: data
class Data: summary, runes, summoner_spells, starter_items, boots, core_items, fourth_items, fifth_items, sixth_items, skills, skill_masteries, weak_counters, strong_counters, counters_meta
class Summary: average_stats
class AverageStats: ban_rate, kda, pick_rate, play, rank, tier, win_rate
class Runes: id, pick_rate, play, primary_page_id, primary_rune_ids, secondary_page_id, secondary_rune_ids, stat_mod_ids, win
class Choice: ids, ids_names, pick_rate, play, win
class Skills: order, pick_rate, play, win
class Masteries: ids, pick_rate, play, win
class Counter: champion_id, champion_name, counter_win_rate, my_win_rate, play, win, win_rate
class Meta: message

Answer(Data(Summary(AverageStats(0.05, 2.5, 0.1, 1000, 3, 2.0, 0.52)), Runes(1, 0.4, 200, 8100, [8112, 8139], 8300, [8345], [5008], 110), Choice([4, 14], ["Flash", "Ignite"], 0.9, 500, 260), Choice([1056], [], 0.5, 0, 0), None, Choice([3020], ["x"], 0.3, 100, 55), [Choice([3089], [], 0.2, 40, 22), "junk"], [], 7, Skills(["Q", "W", "E"], 0.1, 10, 5), Masteries(["Q", "E", "W"], 0.1, 10, 5), [Counter(238, "Zed", 0.5, 0.47, 90, 40, 0.4)], 5, Meta("Hard lane")))
)";

// The record read from kFullBuild. Win rates are derived as win/play: runes 110/200 = 0.55, core
// 55/100 = 0.55, fourth 22/40 = 0.55. The starter's 0 plays gives 0.0. Boots given as None and the
// "junk" fourth entry come out as empty choices. The non-list sixth items and strong counters come
// out as []. Spells keep only the ids.
constexpr const char* kFullBuildJson =
    R"({"championId":62,"position":"jungle","mode":"ranked","tier":null,"rank":3,"winRate":0.52,"pickRate":0.1,)"
    R"("banRate":0.05,"games":1000,"runes":{"primaryStyle":8100,"subStyle":8300,"primary":[8112,8139],)"
    R"("secondary":[8345],"shards":[5008],"winRate":0.55,"pickRate":0.4,"games":200},"spells":[4,14],)"
    R"("starter":{"ids":[1056],"winRate":0.0,"pickRate":0.5,"games":0},)"
    R"("boots":{"ids":[],"winRate":0.0,"pickRate":0.0,"games":0},)"
    R"("core":{"ids":[3020],"winRate":0.55,"pickRate":0.3,"games":100},)"
    R"("fourth":[{"ids":[3089],"winRate":0.55,"pickRate":0.2,"games":40},{"ids":[],"winRate":0.0,"pickRate":0.0,"games":0}],)"
    R"("fifth":[],"sixth":[],"skillOrder":["Q","W","E"],"skillMax":["Q","E","W"],)"
    R"("weakAgainst":[{"championId":238,"name":"Zed","myWinRate":0.47,"games":90}],"strongAgainst":[],"note":"Hard lane"})";

// The answer is registered only for MONKEYKING, so this passes only if championId 62 is turned
// into that op.gg key before asking.
TEST(GetBuild, ReadsOpggsAnswerIntoTheBuildRecord) {
  OpggFixture f;
  f.opgg.tool(kAnalysis, champion_is("MONKEYKING"), ToolAnswer{kFullBuild});
  auto answer = f.call("get_build", {{"championId", 62}, {"position", "jungle"}, {"mode", "ranked"}});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, kFullBuildJson);

  auto calls = f.opgg.calls("tools/call");
  ASSERT_EQ(calls.size(), 1u);
  // The full argument object is expected, including lang en_US and the field list from the same
  // helpers the reader uses, though the command never receives them.
  bj::object args{{"champion", "MONKEYKING"},
                  {"desired_output_fields", opgg_fields_array(opgg_build_fields())},
                  {"game_mode", "ranked"},
                  {"lang", "en_US"},
                  {"position", "jungle"}};
  // read_strict(...).value() fails the test by throwing if the recorded body is not valid JSON.
  EXPECT_EQ(json::read_strict(calls[0].body).value().at("params").at("arguments"), args);

  // Within the hour the same build costs no request.
  EXPECT_EQ(f.call("get_build", {{"championId", 62}, {"position", "jungle"}, {"mode", "ranked"}}), answer);
  // The second call is served from the kept answer, so the tool-call count stays at one.
  EXPECT_EQ(f.opgg.count("tools/call"), 1u);
}

// Data declares only runes, and Empty() fills it with nothing. Every field is therefore absent:
// the stats become null, the runes zeros and empty lists, and the single choices null. The
// request's championId, position and mode are echoed as given.
TEST(GetBuild, MissingPartsGiveNullsAndEmptyLists) {
  OpggFixture f;
  f.opgg.tool(kAnalysis, "class Answer: data\nclass Data: runes\nclass Empty:\nAnswer(Data(Empty()))");
  auto answer = f.call("get_build", {{"championId", 103}, {"position", "mid"}, {"mode", "aram"}});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer,
            R"({"championId":103,"position":"mid","mode":"aram","tier":null,"rank":null,"winRate":null,)"
            R"("pickRate":null,"banRate":null,"games":null,"runes":{"primaryStyle":0,"subStyle":0,"primary":[],)"
            R"("secondary":[],"shards":[],"winRate":0.0,"pickRate":0.0,"games":0},"spells":[],"starter":null,)"
            R"("boots":null,"core":null,"fourth":[],"fifth":[],"sixth":[],"skillOrder":[],"skillMax":[],)"
            R"("weakAgainst":[],"strongAgainst":[],"note":null})");
}

// Each refused case must fail without any request. "Mid" and "middle" are refused because
// positions must match exactly, and "normal" is refused although aram is accepted.
TEST(GetBuild, RefusesBeforeAskingAndPassesOpggFailuresOn) {
  OpggFixture f;
  struct Case {
    std::int64_t champion;
    const char* position;
    const char* mode;
    const char* error;
  };
  const Case refused[] = {
      {999, "Mid", "ranked", "Unknown champion"},  // the champion is checked first
      {103, "Mid", "ranked", "Unknown position or game mode"},
      {103, "middle", "ranked", "Unknown position or game mode"},
      {103, "mid", "normal", "Unknown position or game mode"},
  };
  // The stream text names the failing case, since several cases share one error message.
  for (const auto& c : refused)
    EXPECT_EQ(error_of(f.call("get_build", {{"championId", c.champion}, {"position", c.position}, {"mode", c.mode}})),
              c.error)
        << c.position << " " << c.mode;
  // requests() counts every request to the fake server, not only tool calls, so validation must
  // precede any contact with op.gg.
  EXPECT_EQ(f.opgg.server().requests().size(), 0u);

  // An answer without data fails and is not kept; op.gg's own errors pass unchanged.
  f.opgg.tool(kAnalysis, "[1, 2]");
  // Ahri with a valid position and mode, reused for the failure checks below.
  bj::object ahri{{"championId", 103}, {"position", "mid"}, {"mode", "ranked"}};
  // Both calls fail, and the count below being two shows the first failure was not kept.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(error_of(f.call("get_build", ahri)), "op.gg returned no data for this champion and lane");
  // Two tool calls means nothing was served from a kept answer.
  EXPECT_EQ(f.opgg.count("tools/call"), 2u);
  // An answer flagged as an error reaches the caller with its text prefixed by "op.gg: ".
  f.opgg.tool(kAnalysis, ToolAnswer{"champion not found", true});
  EXPECT_EQ(error_of(f.call("get_build", ahri)), "op.gg: champion not found");
}

// Each hostile text is small on the wire but costly to expand, and the test expects every one to
// fail quickly instead.
TEST(GetBuild, AnswersTooLargeForABuildFailFastAndAreNotKept) {
  // A few megabytes of op.gg text, each of which would expand to tens of
  // megabytes: five different ones at once, then each again.
  std::string ones;
  // The loop yields ",1" a million times, 2,000,000 bytes in all.
  for (int i = 0; i < 1'000'000; ++i) ones += ",1";
  // The name is 100,000 'k' characters declared once, then used by 41 B(1) calls in one list: the
  // first plus 40 appended.
  std::string repeated_name = "class B: " + std::string(100'000, 'k') + "\n[B(1)";
  for (int i = 0; i < 40; ++i) repeated_name += ",B(1)";
  constexpr const char* kTooLarge = "Could not read op.gg response";
  struct Hostile {
    std::int64_t champion;
    const char* key;
    std::string text;
    const char* error;
  };
  // Each text is keyed by a different champion, so all five can be registered on one fixture and
  // asked for at the same time.
  const Hostile hostile[] = {
      {103, "AHRI", "class A: x\nA(1" + ones + ")", kTooLarge},     // a call with a million arguments
      {62, "MONKEYKING", "[1" + ones + "]", kTooLarge},             // a list of a million numbers
      {16, "SORAKA", "class A: a" + ones + "\nA(1)", kTooLarge},   // a million declared fields
      {350, "YUUMI", repeated_name + "]", kTooLarge},               // a long field name in every call
      // A million lines around a small answer (their escapes fill the reply
      // to its byte cap): read line by line, never collected.
      {154, "ZAC", std::string(1'000'000, '\n') + "class A: x\nA(1)\n",
       "op.gg returned no data for this champion and lane"},
  };
  // One fixture for all five hostile answers, so they share one cache.
  OpggFixture f;
  for (const auto& h : hostile) f.opgg.tool(kAnalysis, champion_is(h.key), ToolAnswer{h.text});
  // Every build is asked for position mid in ranked mode, so only the champion differs between
  // calls.
  auto build_of = [&f](std::int64_t champion) {
    return f.call("get_build", {{"championId", champion}, {"position", "mid"}, {"mode", "ranked"}});
  };
  // The second round must reach op.gg again, which gives the ten tool calls checked below.
  for (int round = 0; round < 2; ++round) {
    // std::launch::async runs each call on its own thread. The futures are read in order, so
    // answers[i] lines up with hostile[i].
    std::vector<std::future<tarnwick::Reply>> answers;
    for (const auto& h : hostile) answers.push_back(std::async(std::launch::async, build_of, h.champion));
    for (std::size_t i = 0; i < answers.size(); ++i)
      EXPECT_EQ(error_of(answers[i].get()), hostile[i].error) << hostile[i].key;
  }
  // Ten calls is two rounds of five, none served from a kept answer.
  EXPECT_EQ(f.opgg.count("tools/call"), 10u);
  // No entry may remain in op.gg's cache after the hostile answers.
  EXPECT_EQ(f.service.state().opgg->cached_entries(), 0u);
}

// A JSON-RPC reply of about `bytes` whose result is a list of zeros.
std::string reply_of_zeros(std::size_t bytes) {
  // The loop stops once the string is within 4 bytes of the target, and the closing "]}" adds 2.
  // The result therefore ends 1 or 2 bytes under bytes: for 1,900,000, the 35-character prefix
  // grows to 1,899,997, and the reply is 1,899,999. reserve covers that whole growth.
  std::string out = R"({"jsonrpc":"2.0","id":1,"result":[0)";
  out.reserve(bytes + 2);
  while (out.size() + 4 < bytes) out += ",0";
  return out + "]}";
}

TEST(GetBuild, RepliesLargeInMemoryOrOverTheByteCapFailCheaplyAndAreNotKept) {
#if defined(__SANITIZE_THREAD__)
  // Thread-checked code reads millions of elements too slowly for the calls'
  // limits; the caps are checked alike in every other build.
  GTEST_SKIP() << "too slow under ThreadSanitizer";
#endif
  // 2 << 20 is 2,097,152 bytes, so this 1,899,999-byte reply sits just under the cap.
  const std::string zeros = reply_of_zeros(1'900'000);
  ASSERT_LT(zeros.size(), std::size_t{2} << 20);  // under the byte cap: refused for what it would build
  struct Kind {
    const char* what;
    test::Reply reply;
  };
  // The same zeros are sent as a plain JSON body and wrapped as a single server-sent event. The
  // third kind is 3,000,000 bytes, over the cap.
  const Kind kinds[] = {
      {"a JSON body of zeros", test::Reply::json(zeros)},
      {"an event stream of zeros",
       test::Reply{200, {{"Content-Type", "text/event-stream"}}, "event: message\ndata: " + zeros + "\n\n"}},
      {"a body over the byte cap", test::Reply::json(reply_of_zeros(3'000'000))},
  };
  // Five different champions, so no call can be answered from another's kept entry.
  const std::int64_t champions[] = {103, 62, 16, 350, 154};
  // One fixture serves all three kinds, so calls and kept entries add up across them.
  OpggFixture f;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    // The handler holds a shared pointer to one stored reply and returns a copy of it for each
    // matching request.
    auto reply = std::make_shared<const test::Reply>(kind.reply);
    // This handler answers only requests whose body names tools/call.
    f.opgg.server().on(
        [](const test::RecordedRequest& r) { return r.body.find(R"("tools/call")") != std::string::npos; },
        [reply](const test::RecordedRequest&) { return *reply; });
    // Peak memory is reset before each kind, so each check covers only that kind's five concurrent
    // calls.
    testing::reset_peak_rss();
    for (const auto& answer : testing::five_at_once([&](int i) {
           return f.call("get_build", {{"championId", champions[i]}, {"position", "mid"}, {"mode", "ranked"}});
         }))
      EXPECT_EQ(error_of(answer), "op.gg unavailable (response body too large)");
    // &kind - kinds gives the index 0, 1 or 2, so each kind is measured under its own label.
    testing::expect_peak_within_limit(std::string("peak_rss_mb_") + std::to_string(&kind - kinds));
  }
  // Fifteen calls is three kinds times five champions; every one reached op.gg because none was
  // kept.
  EXPECT_EQ(f.opgg.count("tools/call"), 15u);
  EXPECT_EQ(f.service.state().opgg->cached_entries(), 0u);
  // After the huge replies, the cache folder is checked with the support helper against the size
  // of its largest cache file.
  testing::expect_no_file_over_largest_cache_file(f.service.app.data_folders().cache);
}

// Each notice gets a fresh fixture, so the counts start at zero for it.
TEST(OpggAnswers, OnlyAnswersThatMakeABuildOrALaneMetaAreKept) {
  // op.gg's maintenance notice in its notation: readable, but no build or
  // lane meta can be made from it, so it is asked again next time.
  const char* notices[] = {
      "class Answer: data\nAnswer(\"maintenance\")",
      "class Answer: data\nclass Data: notice\nAnswer(Data(\"maintenance\"))",
      "class Answer: data\nclass Data: positions\nclass Positions: mid\nAnswer(Data(Positions([])))",
      "Answer(\"maintenance\")",
  };
  // One valid Ahri request, reused for every notice.
  bj::object ahri{{"championId", 103}, {"position", "mid"}, {"mode", "ranked"}};
  // The notice strings break the expected shape in different ways: data that is a bare string, a
  // data class without the expected fields, an empty lane, and no class declarations at all.
  for (const char* notice : notices) {
    OpggFixture f;
    f.opgg.tool(kAnalysis, notice);
    f.opgg.tool(kLaneMeta, notice);
    // Asking twice shows whether the first unusable answer was kept.
    for (int i = 0; i < 2; ++i) {
      (void)f.call("get_build", ahri);
      // get_lane_meta answers "[]" both times, yet two calls reach op.gg, so an empty list read
      // from a notice is not kept.
      EXPECT_EQ(f.call("get_lane_meta").value(), "[]") << notice;
    }
    // Two analysis calls means the unusable build answer was not kept.
    EXPECT_EQ(f.opgg.tool_calls(kAnalysis), 2u) << notice;
    EXPECT_EQ(f.opgg.tool_calls(kLaneMeta), 2u) << notice;
    // The cache must stay empty for every notice.
    EXPECT_EQ(f.service.state().opgg->cached_entries(), 0u) << notice;
  }
}

// The answer lists mid before top, but the result starts with top, so rows follow a fixed lane
// order, not the answer's.
TEST(GetLaneMeta, FlattensTheLanesInOrder) {
  OpggFixture f;
  f.opgg.tool(kLaneMeta, R"(class Answer: data
class Data: positions
class Positions: mid, top
class Row: ban_rate, champion, pick_rate, rank, role_rate, tier, win_rate
Answer(Data(Positions([Row(0.0, "Ahri", 0.15, 2, None, 1.5, 0.5)], [Row(0.1, "Garen", 0.2, 1, 0.9, 1, 0.51), "junk"])))
)");
  // The lane-meta command takes no arguments.
  auto answer = f.call("get_lane_meta");
  ASSERT_TRUE(answer) << answer.error();
  // The "junk" row becomes an empty row with "" and zeros. Ahri's tier 1.5 comes out as 0, while
  // Garen's integer tier 1 is kept. Ahri's None role rate becomes 0.0.
  EXPECT_EQ(*answer,
            R"([{"position":"top","champion":"Garen","tier":1,"rank":1,"winRate":0.51,"pickRate":0.2,"banRate":0.1,)"
            R"("roleRate":0.9},{"position":"top","champion":"","tier":0,"rank":0,"winRate":0.0,"pickRate":0.0,)"
            R"("banRate":0.0,"roleRate":0.0},{"position":"mid","champion":"Ahri","tier":0,"rank":2,"winRate":0.5,)"
            R"("pickRate":0.15,"banRate":0.0,"roleRate":0.0}])");
  // Exactly one tool call is expected for the whole list.
  auto calls = f.opgg.calls("tools/call");
  ASSERT_EQ(calls.size(), 1u);
  // One request with position "all" asks for every lane at once. It names one field path per lane,
  // in the order top, jungle, mid, adc, support.
  EXPECT_EQ(json::write(json::read_strict(calls[0].body).value().at("params")),
            R"({"arguments":{"desired_output_fields":[)"
            R"("data.positions.top[].{ban_rate,champion,pick_rate,rank,role_rate,tier,win_rate}",)"
            R"("data.positions.jungle[].{ban_rate,champion,pick_rate,rank,role_rate,tier,win_rate}",)"
            R"("data.positions.mid[].{ban_rate,champion,pick_rate,rank,role_rate,tier,win_rate}",)"
            R"("data.positions.adc[].{ban_rate,champion,pick_rate,rank,role_rate,tier,win_rate}",)"
            R"("data.positions.support[].{ban_rate,champion,pick_rate,rank,role_rate,tier,win_rate}"],)"
            R"("lang":"en_US","position":"all"},"name":"lol_list_lane_meta_champions"})");
  // A repeat is served from the kept list with no new request.
  EXPECT_EQ(f.call("get_lane_meta"), answer);
  EXPECT_EQ(f.opgg.count("tools/call"), 1u);
}

// An answer that declares no data class is read as an empty list, not as a failure.
TEST(GetLaneMeta, AnAnswerWithoutDataIsAnEmptyList) {
  OpggFixture f;
  // The class Other carries nothing the lane meta can use.
  f.opgg.tool(kLaneMeta, "class Other: x\nOther(1)");
  EXPECT_EQ(f.call("get_lane_meta").value(), "[]");
  // The fourth field carries "busy" in the JSON framing, and it reaches the caller as "op.gg:
  // busy".
  f.opgg.tool(kLaneMeta, ToolAnswer{"", false, test::McpFraming::Json, "busy"});
  // The error surfaces with the "op.gg: " prefix.
  EXPECT_EQ(error_of(f.call("get_lane_meta")), "op.gg: busy");
}

// Roles must match exactly: capitalised, padded, empty and unlisted words are all refused before
// any /tierlist request.
TEST(TierList, RefusesUnknownRolesWithoutARequest) {
  OpggFixture f;
  for (const char* role : {"Top", "middle", "bot", "", "mid "})
    EXPECT_EQ(error_of(f.call("get_tierlist", {{"role", role}})), "Unknown role") << role;
  // requests_to("/tierlist") being empty shows the refusal happened before any request.
  EXPECT_TRUE(f.service.service.requests_to("/tierlist").empty());
}

// The tier list is re-serialised, so 1.50 comes back as 1.5. The patch changes are passed on as
// served.
TEST(TierList, PassesTheServersAnswersOnAndKeepsACopyForOffline) {
  OpggFixture f;
  // server is the fake service that answers /tierlist and /patch-changes.
  auto& server = f.service.service.server();
  server.on("GET", "/tierlist", test::Reply::json(R"({"patch":"14.23","champions":[{"tierNum":1.50}],"x":[null]})"));
  server.on("GET", "/patch-changes", test::Reply::json(R"([1,"two",{"pending":true}])"));
  auto tiers = f.call("get_tierlist", {{"role", "support"}});
  auto changes = f.call("get_patch_changes");
  ASSERT_TRUE(tiers) << tiers.error();
  // 1.50 is returned as 1.5 because the tier list is re-serialised.
  EXPECT_EQ(*tiers, R"({"patch":"14.23","champions":[{"tierNum":1.5}],"x":[null]})");
  EXPECT_EQ(changes.value(), R"([1,"two",{"pending":true}])");
  auto sent = f.service.service.requests_to("/tierlist");
  ASSERT_EQ(sent.size(), 1u);
  // The role travels as a query parameter.
  EXPECT_EQ(sent[0].target, "/tierlist?role=support");
  // Each request carries the service session token as a Bearer header.
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + f.service.service.token());

  // With the connections dropped, the kept copies answer the same role.
  server.on("GET", "/tierlist", test::Reply::dropped());
  server.on("GET", "/patch-changes", test::Reply::dropped());
  // The dropped tier-list connection is answered from the kept copy of the support list.
  EXPECT_EQ(f.call("get_tierlist", {{"role", "support"}}), tiers);
  // The patch changes are answered from their kept copy too.
  EXPECT_EQ(f.call("get_patch_changes"), changes);
  // A role never fetched has no copy, so copies are kept per role.
  EXPECT_EQ(error_of(f.call("get_tierlist", {{"role", "top"}})), "SERVER_UNREACHABLE");
}

}  // namespace
}  // namespace tarnwick::opgg_commands_test
