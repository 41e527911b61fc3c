// One game's op.gg average (get_game_bench) and the service's rank history,
// friends and compare opt-in, against the fakes.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <string>

#include "fs/files.hpp"
#include "core/json/json.hpp"
#include "peers/fake_service_performance.hpp"
#include "support/performance_fixture.hpp"

namespace tarnwick::performance_commands_test {
namespace {

namespace bj = boost::json;
namespace stdfs = std::filesystem;


// Every bench call and league entry uses this puuid.
const std::string kPuuid = "pu-bench-1";

// Each test gets a fresh PerformanceFixture, with its fakes and cache folder.
class GameBenchTest : public ::testing::Test {
 protected:
  // Serves one league entry on euw1 for kPuuid, in the given queue and tier.
  void entries(const std::string& queue, const std::string& tier) {
    test::serve_league_entries(f.service.service, "euw1", kPuuid, "[" + test::league_entry(queue, tier, kPuuid) + "]");
  }
  // Calls get_game_bench on euw1 for kPuuid.
  tarnwick::Reply bench(std::int64_t champion, const std::string& position) {
    return f.call("get_game_bench",
                  {{"platform", "euw1"}, {"puuid", kPuuid}, {"championId", champion}, {"position", position}});
  }
  // Bench answers are kept in one file per patch, here 14.23.1.
  std::filesystem::path bench_path() { return f.cache_dir() / "benchmarks" / "14.23.1.json"; }
  // Gives a null value when no tool call was made. bj::parse throws on a body that is not JSON.
  bj::value last_tool_arguments() {
    auto calls = f.opgg.calls("tools/call");
    // The arguments of the most recent tool call.
    return calls.empty() ? bj::value() : bj::parse(calls.back().body).at("params").at("arguments");
  }

  testing::PerformanceFixture f;
};

// 62 is sent as MONKEYKING but keyed as MonkeyKing. MIDDLE becomes "mid" and the flex tier
// "platinum", giving the key MonkeyKing|mid|platinum. The file keeps winRate 0.53, which the
// answer leaves out.
TEST_F(GameBenchTest, AsksOpggOnceAtThePlayersTierAndKeepsTheAnswerForThePatch) {
  entries("RANKED_FLEX_SR", "PLATINUM");  // only flex: compared at the flex tier
  f.opgg.tool("lol_get_champion_analysis",
              test::opgg_positions_text(R"(Position("MID", Stats(3.5, 812, 0.53)))"));
  // Stats(3.5, 812, 0.53) fill kda, play and win_rate, read as kda, games and win rate.
  EXPECT_EQ(bench(62, "MIDDLE").value(), R"({"tier":"platinum","kda":3.5,"games":812})");
  // The request asks at the player's tier.
  EXPECT_EQ(json::write(last_tool_arguments()),
            R"({"champion":"MONKEYKING","desired_output_fields":["data.summary.positions[].name","data.summary.positions[].stats.{kda,play,win_rate}"],"game_mode":"ranked","lang":"en_US","position":"mid","tier":"platinum"})");
  // The kept entry includes winRate, which the answer omits.
  EXPECT_EQ(fs::read_file(bench_path()).value(),
            R"({"MonkeyKing|mid|platinum":{"tier":"platinum","winRate":0.53,"kda":3.5,"games":812}})");

  // No entry for the lane: null, kept too; neither is asked again.
  EXPECT_EQ(bench(62, "TOP").value(), "null");
  // TOP added one call, making two.
  EXPECT_EQ(f.opgg.tool_calls("lol_get_champion_analysis"), 2u);
  EXPECT_NE(fs::read_file(bench_path()).value().find(R"("MonkeyKing|top|platinum":null)"), std::string::npos);
  // With the next two tool calls set to fail, both answers below still come from the patch file;
  // the count stays at two.
  f.opgg.fail_next_tool_calls({500, 500});
  // The kept null answers TOP.
  EXPECT_EQ(bench(62, "TOP").value(), "null");
  // The kept entry answers MIDDLE.
  EXPECT_EQ(bench(62, "MIDDLE").value(), R"({"tier":"platinum","kda":3.5,"games":812})");
  EXPECT_EQ(f.opgg.tool_calls("lol_get_champion_analysis"), 2u);
}

// Each case answers null without asking op.gg: a lane word instead of a team position, an unknown
// champion, and a player with no ranked entries.
TEST_F(GameBenchTest, AnswersNullWithoutAskingWhenNothingCanBeCompared) {
  entries("RANKED_SOLO_5x5", "GOLD");
  EXPECT_EQ(bench(62, "MID").value(), "null");  // a lane word, not a team position
  // "MID" is refused before any /riot/ request.
  EXPECT_TRUE(f.service.service.requests_to("/riot/").empty());
  EXPECT_EQ(bench(999999, "TOP").value(), "null");  // no such champion
  // The league entries are empty for this puuid.
  test::serve_league_entries(f.service.service, "euw1", "pu-unranked", "[]");
  EXPECT_EQ(f.call("get_game_bench", {{"platform", "euw1"}, {"puuid", "pu-unranked"}, {"championId", 62}, {"position", "TOP"}})
                .value(),
            "null");
  // No tool call was made in any of the cases.
  EXPECT_EQ(f.opgg.count("tools/call"), 0u);
}

// The file already holds an entry, and must keep it unchanged after the failures.
TEST_F(GameBenchTest, AFailingOpggCallFailsAndLeavesTheFileAlone) {
  entries("RANKED_SOLO_5x5", "GOLD");
  // The folder must exist before the file is written.
  stdfs::create_directories(bench_path().parent_path());
  ASSERT_TRUE(fs::write_file(bench_path(), R"({"Ahri|mid|gold":null})"));
  // Three 500s are queued for the analysis call.
  f.opgg.fail_next_tool_calls({500, 500, 500});
  auto answer = bench(122, "TOP");
  ASSERT_FALSE(answer);
  // rfind(..., 0) == 0 checks that the error starts with "op.gg unavailable (".
  EXPECT_EQ(answer.error().rfind("op.gg unavailable (", 0), 0u) << answer.error();
  EXPECT_EQ(fs::read_file(bench_path()).value(), R"({"Ahri|mid|gold":null})");
}

TEST_F(GameBenchTest, AnAnswerWithoutPositionsFailsAndIsKeptNowhere) {
  // op.gg's maintenance notice says nothing about the lane: unlike its "no
  // average for this lane", it is neither kept for the patch nor for the hour.
  entries("RANKED_SOLO_5x5", "GOLD");
  // The notices omit positions, and the second declares no classes.
  for (const char* notice : {"class Answer: data\nAnswer(\"maintenance\")", "Answer(\"maintenance\")"}) {
    f.opgg.tool("lol_get_champion_analysis", notice);
    // Each notice is asked twice.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(bench(122, "TOP").error(), "Could not read op.gg response") << notice;
  }
  // Four calls is two notices times two asks, so nothing was kept.
  EXPECT_EQ(f.opgg.tool_calls("lol_get_champion_analysis"), 4u);
  // No patch file was written.
  EXPECT_FALSE(stdfs::exists(bench_path()));
}

// Each command maps to one service request, and the service's answer is returned as served. The
// fake answers {"on":true} even to a PUT of false.
TEST(CompareRequests, PassTheServiceAnswersThroughWithTheSession) {
  testing::PerformanceFixture f;
  test::serve_compare_routes(f.service.service);
  // The own puuid is set in memory.
  f.service.state().settings->change_in_memory([](Settings& s) { s.puuid = "pu-own-1"; });
  // Each case lists the command, its arguments, and the method, target, body and answer expected.
  const struct {
    const char* command;
    bj::value args;
    const char* method;
    const char* target;
    const char* body;
    const char* answer;
  } cases[] = {
      {"get_rank_history", bj::object{}, "GET", "/rank-history?puuid=pu-own-1", "", R"({"snapshots":[]})"},
      {"compare_friends", bj::object{}, "GET", "/compare/friends", "", R"({"friends":[]})"},
      {"compare_opt_in", bj::object{{"on", nullptr}}, "GET", "/compare/opt-in", "", R"({"on":false})"},
      {"compare_opt_in", bj::object{{"on", true}}, "PUT", "/compare/opt-in", R"({"on":true})", R"({"on":true})"},
      {"compare_opt_in", bj::object{{"on", false}}, "PUT", "/compare/opt-in", R"({"on":false})", R"({"on":true})"},
  };
  // Requests are cleared per case, so each command is checked against exactly one request.
  for (const auto& c : cases) {
    f.service.service.server().clear_requests();
    // The service's answer comes back unchanged.
    EXPECT_EQ(f.call(c.command, c.args).value(), c.answer) << c.command;
    auto sent = f.service.service.server().requests();
    // Each command sends exactly one request.
    ASSERT_EQ(sent.size(), 1u) << c.command;
    // The method must match the case.
    EXPECT_EQ(sent[0].method, c.method);
    // The target must match the case.
    EXPECT_EQ(sent[0].target, c.target);
    // The body must match the case.
    EXPECT_EQ(sent[0].body, c.body);
    // Every request carries the session token.
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + f.service.service.token());
  }
  // A non-boolean "on" is refused with an invalid-arguments error.
  EXPECT_NE(f.call("compare_opt_in", {{"on", "yes"}}).error().find("invalid args `on`"), std::string::npos);

  // Without an own puuid only the rank history needs one.
  f.service.service.server().clear_requests();
  // With no puuid set, only the rank history has nothing to send.
  f.service.state().settings->change_in_memory([](Settings& s) { s.puuid.reset(); });
  // The rank history needs a puuid.
  EXPECT_EQ(f.call("get_rank_history").error(), "Set your Riot ID in Settings first.");
  // A puuid that would change the query string is refused as an invalid id rather than sent.
  f.service.state().settings->change_in_memory([](Settings& s) { s.puuid = "pu&x=1"; });
  // The refused puuid gives "Invalid id".
  EXPECT_EQ(f.call("get_rank_history").error(), "Invalid id");
  // Neither refusal reached the service.
  EXPECT_TRUE(f.service.service.server().requests().empty());
  // compare_friends still succeeds without a puuid.
  EXPECT_TRUE(f.call("compare_friends"));
}

}  // namespace
}  // namespace tarnwick::performance_commands_test
