// The performance refresh against the fake service, Data Dragon and op.gg:
// what it asks for, what it stores, the "perf-update" events it sends and
// the state the screen reads while and after it runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/json.hpp>

#include <algorithm>
#include <future>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "app/dispatcher.hpp"
#include "fs/files.hpp"
#include "core/json/describe.hpp"
#include "core/json/json.hpp"
#include "peers/fake_service_matches.hpp"
#include "peers/fake_service_performance.hpp"
#include "performance/report_file.hpp"
#include "runtime/runtime.hpp"
#include "support/performance_fixture.hpp"
#include "support/wait.hpp"

namespace tarnwick::performance_refresh_test {
namespace {

namespace bj = boost::json;
namespace stdfs = std::filesystem;
using test::Reply;

// The fixture match's player on Darius, TOP.
const std::string kPuuid = "pu-06-a446d0a325c66c572b2db3e1274057a60cb78e39bef974332261396dffc0918487e01c";
const std::string kDarius = test::opgg_positions_text(R"(Position("TOP", Stats(2.25, 4200, 0.505)))");

test::FakeOpggMcp::ArgumentMatch champion_is(std::string key) {
  return [key](const bj::value& args) {
    const auto* o = args.if_object();
    return o && o->contains("champion") && o->at("champion") == key.c_str();
  };
}

std::string match_id(int n) { return "EUW1_700000000" + std::to_string(n); }

// Holds a fake's answer until the test lets it go (bounded, so a failing
// test still ends).
class Gate {
 public:
  test::Responder hold(Reply reply) {
    auto opened = opened_;
    return [opened, reply](const test::RecordedRequest&) {
      opened.wait_for(std::chrono::seconds(5));
      return reply;
    };
  }
  void open() { promise_.set_value(); }

 private:
  std::promise<void> promise_;
  std::shared_future<void> opened_ = promise_.get_future().share();
};

class RefreshTest : public ::testing::Test {
 protected:
  explicit RefreshTest(bool ddragon_up = true) : f(ddragon_up) {
    f.service.state().settings->change_in_memory([](Settings& s) {
      s.platform = "euw1";
      s.puuid = kPuuid;
    });
  }

  // Seven games on both queues (EUW1_7000000003 on both), a gold solo
  // entry and op.gg's Darius average.
  void serve_player() {
    test::serve_league_entries(f.service.service, "euw1", kPuuid,
                               "[" + test::league_entry("RANKED_SOLO_5x5", "GOLD", kPuuid) + "]");
    test::serve_ranked_ids(f.service.service, "europe", kPuuid, 420,
                           {match_id(6), match_id(5), match_id(4), match_id(3), match_id(2), match_id(1)});
    test::serve_ranked_ids(f.service.service, "europe", kPuuid, 440, {match_id(7), match_id(3)});
    for (int n = 1; n <= 7; ++n) test::serve_riot_match(f.service.service, "europe", match_id(n), 1733900000000 + n);
    f.opgg.tool("lol_get_champion_analysis", kDarius);
  }

  std::vector<std::string> riot_targets() const {
    std::vector<std::string> out;
    for (const auto& r : f.service.service.requests_to("/riot/")) out.push_back(r.target);
    std::sort(out.begin(), out.end());
    return out;
  }

  bj::object refresh(const bj::value& player = nullptr) {
    auto started = f.call("start_performance_refresh", {{"player", player}});
    EXPECT_TRUE(started) << started.error();
    EXPECT_TRUE(f.wait_for_refresh());
    return started ? json::read_strict(*started).value().as_object() : bj::object{};
  }
  // Read as the page would: the figures exactly as written (Boost's own
  // parser reads some of them one ulp off).
  std::vector<bj::object> events() {
    std::vector<bj::object> out;
    for (const auto& e : f.perf_events()) out.push_back(json::read_strict(e).value().as_object());
    return out;
  }
  bj::object state(const bj::value& player = nullptr) {
    return json::read_strict(f.call("get_performance_state", {{"player", player}}).value()).value().as_object();
  }
  std::string bench_file() { return fs::read_file(f.cache_dir() / "benchmarks" / "14.23.1.json").value_or("<none>"); }

  testing::PerformanceFixture f;
};

TEST_F(RefreshTest, BuildsAndStoresTheReportFromBothRankedQueues) {
  serve_player();
  const auto started = refresh();
  EXPECT_EQ(json::write(started),
            R"({"running":true,"done":0,"total":0,"report":null,"error":null,"puuid":")" + kPuuid +
                R"(","label":"","busyOther":false})");

  std::vector<std::string> expected{"/riot/euw1/lol/league/v4/entries/by-puuid/" + kPuuid,
                                    "/riot/europe/lol/match/v5/matches/by-puuid/" + kPuuid +
                                        "/ids?start=0&count=100&queue=420",
                                    "/riot/europe/lol/match/v5/matches/by-puuid/" + kPuuid +
                                        "/ids?start=0&count=100&queue=440"};
  for (int n = 1; n <= 7; ++n) expected.push_back("/riot/europe/lol/match/v5/matches/" + match_id(n));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(riot_targets(), expected) << "the shared game is fetched once";
  EXPECT_EQ(fs::read_file(f.cache_dir() / "ranked_ids" / (kPuuid + ".json")).value(),
            R"(["EUW1_7000000007","EUW1_7000000006","EUW1_7000000005","EUW1_7000000004","EUW1_7000000003","EUW1_7000000002","EUW1_7000000001"])");

  // The clock stands still: the total, one partial for the last game, the end.
  auto sent = events();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(json::write(sent[0]), R"({"running":true,"done":0,"total":7,"report":null,"error":null,"puuid":")" +
                                      kPuuid + R"(","label":"","busyOther":false})");
  EXPECT_EQ(sent[1].at("done"), 7);
  EXPECT_EQ(sent[1].at("running"), true);
  EXPECT_TRUE(sent[1].at("report").at("notes").as_array().empty());
  EXPECT_TRUE(sent[1].at("report").at("cards").at(0).at("bench").is_null()) << "partials see the loaded averages";
  EXPECT_EQ(sent[2].at("running"), false);
  EXPECT_EQ(sent[2].at("done"), 7);
  EXPECT_TRUE(sent[2].at("error").is_null());

  const auto& report = sent[2].at("report").as_object();
  EXPECT_EQ(report.at("tier"), "gold");
  EXPECT_EQ(report.at("patch"), "14.23.1");
  EXPECT_EQ(report.at("rankedGamesScanned"), 7);
  EXPECT_TRUE(report.at("notes").as_array().empty()) << report.at("notes");
  ASSERT_EQ(report.at("cards").as_array().size(), 1u);
  EXPECT_EQ(json::write(report.at("cards").at(0).at("bench")), R"({"tier":"gold","winRate":0.505,"kda":2.25,"games":4200})");
  EXPECT_EQ(bench_file(), R"({"Darius|top|gold":{"tier":"gold","winRate":0.505,"kda":2.25,"games":4200}})");

  auto stored = read_performance_file(f.cache_dir() / "performance", kPuuid);
  ASSERT_TRUE(stored);
  EXPECT_EQ(json::write(json::to_value(*stored)), json::write(report));
  EXPECT_EQ(json::write(state().at("report")), json::write(report));

  // Again: every match and the average come from the caches.
  const auto before = riot_targets().size();
  refresh();
  EXPECT_EQ(riot_targets().size(), before);
  EXPECT_EQ(f.opgg.tool_calls("lol_get_champion_analysis"), 1u);
}

TEST_F(RefreshTest, NotesSayWhatIsMissingInOrder) {
  // Ranked but every match fails, op.gg fails: the skipped note, no op.gg question (no cards).
  test::serve_league_entries(f.service.service, "euw1", kPuuid, "[]");
  test::serve_ranked_ids(f.service.service, "europe", kPuuid, 420, {match_id(2), match_id(1)});
  test::serve_ranked_ids(f.service.service, "europe", kPuuid, 440, {});
  refresh();
  auto report = events().back().at("report");
  EXPECT_EQ(json::write(report.at("notes")),
            R"(["You're unranked, so there's no rank average to compare against.","2 of 2 games couldn't be loaded and were skipped."])");
  EXPECT_EQ(report.at("rankedGamesScanned"), 0);
  EXPECT_EQ(report.at("tier"), "");
  EXPECT_EQ(f.opgg.count("tools/call"), 0u);
}

TEST_F(RefreshTest, UnrankedPlayersGetNoAveragesAndFailedAveragesAreNotStored) {
  // The patch's averages stored by an earlier run of the program.
  stdfs::create_directories(f.cache_dir() / "benchmarks");
  ASSERT_TRUE(fs::write_file(f.cache_dir() / "benchmarks" / "14.23.1.json", R"({"Ahri|mid|gold":null})"));
  serve_player();
  test::serve_league_entries(f.service.service, "euw1", kPuuid,
                             "[" + test::league_entry("RANKED_SOLO_5x5", "WOOD", kPuuid) + "]");
  refresh();
  EXPECT_EQ(json::write(events().back().at("report").at("notes")),
            R"(["Unrecognised tier \"WOOD\": rank comparison skipped."])");
  EXPECT_EQ(f.opgg.count("tools/call"), 0u);

  // Ranked now, op.gg down: one note, the cache file left as it was.
  test::serve_league_entries(f.service.service, "euw1", kPuuid,
                             "[" + test::league_entry("RANKED_FLEX_SR", "GOLD", kPuuid) + "]");
  f.service.clock->advance(std::chrono::seconds(601));  // past the entries' freshness window
  f.opgg.fail_next_tool_calls({500});
  refresh();
  const auto notes = events().back().at("report").at("notes").as_array();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(std::string(notes[0].as_string()).rfind("op.gg average for Darius unavailable (op.gg ", 0), 0u) << notes[0];
  EXPECT_EQ(bench_file(), R"({"Ahri|mid|gold":null})");

  // An answer op.gg's positions are missing from says nothing about the
  // lane: a note, nothing kept.
  f.opgg.tool("lol_get_champion_analysis", "class Answer: data\nAnswer(\"maintenance\")");
  refresh();
  EXPECT_EQ(json::write(events().back().at("report").at("notes")),
            R"(["op.gg average for Darius unavailable (Could not read op.gg response)."])");
  EXPECT_EQ(bench_file(), R"({"Ahri|mid|gold":null})");

  // op.gg's "no average for this lane" is kept and never asked again.
  f.opgg.tool("lol_get_champion_analysis", test::opgg_positions_text(R"(Position("MID", Stats(1.0, 10, 0.5)))"));
  refresh();
  EXPECT_EQ(bench_file(), R"({"Ahri|mid|gold":null,"Darius|top|gold":null})");
  const auto asked = f.opgg.count("tools/call");
  refresh();
  EXPECT_EQ(f.opgg.count("tools/call"), asked);
  EXPECT_TRUE(events().back().at("report").at("cards").at(0).at("bench").is_null());
  EXPECT_TRUE(events().back().at("report").at("notes").as_array().empty());
}

TEST_F(RefreshTest, AveragesSavedWhileTheRefreshWaitsForOpggAreKept) {
  serve_player();
  // The refresh's question about Darius waits until the test lets it go.
  std::promise<void> release;
  test::ToolAnswer held{kDarius};
  held.held = release.get_future().share();
  f.opgg.tool("lol_get_champion_analysis", champion_is("DARIUS"), held);
  f.opgg.tool("lol_get_champion_analysis", champion_is("MONKEYKING"),
              test::ToolAnswer{test::opgg_positions_text(R"(Position("MID", Stats(3.5, 812, 0.53)))")});
  ASSERT_TRUE(f.call("start_performance_refresh", {{"player", nullptr}}));
  ASSERT_TRUE(testing::wait_until([&] { return f.opgg.tool_calls("lol_get_champion_analysis") == 1; }));

  // Meanwhile the game view asks for another average, saved at once.
  bj::object monkey_king{{"platform", "euw1"}, {"puuid", kPuuid}, {"championId", 62}, {"position", "MIDDLE"}};
  EXPECT_EQ(f.call("get_game_bench", monkey_king).value(), R"({"tier":"gold","kda":3.5,"games":812})");
  release.set_value();
  ASSERT_TRUE(f.wait_for_refresh());
  EXPECT_EQ(bench_file(), R"({"Darius|top|gold":{"tier":"gold","winRate":0.505,"kda":2.25,"games":4200},)"
                          R"("MonkeyKing|mid|gold":{"tier":"gold","winRate":0.53,"kda":3.5,"games":812}})");
}

TEST_F(RefreshTest, APlayerWithoutRankedGamesEndsRightAfterTheTotal) {
  test::serve_league_entries(f.service.service, "euw1", kPuuid, "[]");
  test::serve_ranked_ids(f.service.service, "europe", kPuuid, 420, {});
  test::serve_ranked_ids(f.service.service, "europe", kPuuid, 440, {});
  refresh();
  auto sent = events();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].at("total"), 0);
  EXPECT_EQ(sent[0].at("running"), true);
  EXPECT_EQ(sent[1].at("running"), false);
  EXPECT_TRUE(sent[1].at("report").at("cards").as_array().empty());
  EXPECT_EQ(fs::read_file(f.cache_dir() / "ranked_ids" / (kPuuid + ".json")).value(), "[]");
}

TEST_F(RefreshTest, AFailedIdRequestEndsWithOneEventAndKeepsTheStoredReport) {
  Report old;
  old.patch = "14.22.1";
  ASSERT_TRUE(write_performance_file(f.cache_dir() / "performance", kPuuid, old));
  // Before any refresh the screen shows the stored report.
  auto before = state();
  EXPECT_EQ(before.at("report").at("patch"), "14.22.1");
  EXPECT_EQ(before.at("running"), false);
  EXPECT_TRUE(before.at("error").is_null());
  EXPECT_EQ(before.at("label"), "");
  EXPECT_EQ(before.at("busyOther"), false);
  test::serve_league_entries(f.service.service, "euw1", kPuuid, "[]");
  // Both fail: the solo queue's text wins.
  test::serve_ranked_ids(f.service.service, "europe", kPuuid, 420, {}, Reply::json("{}", 404));
  test::serve_ranked_ids(f.service.service, "europe", kPuuid, 440, {}, Reply::json("{}", 500));
  refresh();
  auto sent = events();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at("running"), false);
  EXPECT_EQ(sent[0].at("error"), "NOT_FOUND");
  EXPECT_EQ(sent[0].at("total"), 0);
  EXPECT_EQ(sent[0].at("report").at("patch"), "14.22.1");
  EXPECT_FALSE(stdfs::exists(f.cache_dir() / "ranked_ids"));

  // The screen shows the error beside the stored report; another player sees neither.
  auto after = state();
  EXPECT_EQ(after.at("error"), "NOT_FOUND");
  EXPECT_EQ(after.at("report").at("patch"), "14.22.1");
  EXPECT_EQ(after.at("running"), false);
  auto other = state(bj::array{"euw1", "pu-other", "Other#1"});
  EXPECT_TRUE(other.at("error").is_null());
  EXPECT_TRUE(other.at("report").is_null());
  EXPECT_EQ(other.at("puuid"), "pu-other");
}

// A command called from a thread of the test's own, standing for the main
// thread: when the dispatcher returned, and the answer once it is given.
struct MainThreadCall {
  std::future<void> returned;
  std::future<tarnwick::Reply> answer;
  std::thread thread;
  ~MainThreadCall() {
    if (thread.joinable()) thread.join();
  }
};

std::unique_ptr<MainThreadCall> call_on_own_thread(AppHandle app, std::string name, bj::value args) {
  auto call = std::make_unique<MainThreadCall>();
  auto answered = std::make_shared<std::promise<tarnwick::Reply>>();
  call->answer = answered->get_future();
  std::promise<void> returned;
  call->returned = returned.get_future();
  call->thread = std::thread([app, name, args, answered, returned = std::move(returned)]() mutable {
    invoke_handler(CommandRequest{name, CommandBody{args},
                                  [answered](tarnwick::Reply r) { answered->set_value(std::move(r)); }, app});
    returned.set_value();
  });
  return call;
}

// The report file is read on the blocking pool, with the record's lock
// free meanwhile: a stored report that is slow to come (a FIFO that the
// test writes when it chooses) holds up neither the main thread nor the
// refresh's updates. Once read, the report answers at once.
TEST_F(RefreshTest, TheStoredReportIsReadOffTheMainThreadAndOutsideTheRecordsLock) {
  using namespace std::chrono_literals;
  const auto ready = std::future_status::ready;
  Report stored;
  stored.patch = "14.22.1";
  const auto folder = f.cache_dir() / "performance";
  stdfs::create_directories(folder);
  const auto send_report = [&](const stdfs::path& file) {
    int fd = -1;
    EXPECT_TRUE(testing::wait_until([&] {
      fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // fails until a reader waits
      return fd >= 0;
    }));
    if (fd < 0) return;
    const std::string text = serialize_report(stored);
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
  };

  int n = 0;
  for (const char* command : {"get_performance_state", "start_performance_refresh"}) {
    SCOPED_TRACE(command);
    const std::string puuid = "pu-slow-" + std::to_string(++n);
    const bj::array player{"euw1", puuid, "Slow#1"};
    const auto file = folder / (puuid + ".json");
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    auto call = call_on_own_thread(f.service.app.app(), command, bj::object{{"player", player}});
    EXPECT_EQ(call->returned.wait_for(5s), ready) << "the main thread waited for the file";
    auto updated = std::async(std::launch::async, [&] { f.performance->update([](PerformanceState&) {}); });
    EXPECT_EQ(updated.wait_for(5s), ready) << "the record stayed locked while the file was read";
    send_report(file);
    ASSERT_EQ(call->answer.wait_for(5s), ready);
    auto answer = bj::parse(call->answer.get().value());
    EXPECT_EQ(answer.at("puuid"), bj::value(puuid));
    EXPECT_EQ(answer.at("report").at("patch"), "14.22.1");

    // Known now: answered before the dispatcher returns, with no file read.
    std::optional<tarnwick::Reply> at_once;
    invoke_handler(CommandRequest{"get_performance_state", CommandBody{bj::object{{"player", player}}},
                                  [&](tarnwick::Reply r) { at_once = std::move(r); }, f.service.app.app()});
    ASSERT_TRUE(at_once);
    EXPECT_EQ(bj::parse(at_once->value()).at("report").at("patch"), "14.22.1");
  }
  EXPECT_TRUE(f.wait_for_refresh());
}

class RefreshWithoutDataDragon : public RefreshTest {
 protected:
  RefreshWithoutDataDragon() : RefreshTest(false) {}
};

TEST_F(RefreshWithoutDataDragon, EndsWithTheLoaderTextAndNoFiles) {
  test::serve_league_entries(f.service.service, "euw1", kPuuid, "[]");
  refresh();
  auto sent = events();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at("error"), "Could not reach Data Dragon");
  EXPECT_TRUE(sent[0].at("report").is_null());
  EXPECT_TRUE(f.service.service.requests_to("/riot/europe/").empty());
  // Without the stored file, the state's own report (none) and the error.
  EXPECT_EQ(state().at("error"), "Could not reach Data Dragon");
}

TEST_F(RefreshTest, OneRefreshAtATime) {
  serve_player();
  Gate gate;
  f.service.service.riot("euw1", "/lol/league/v4/entries/by-puuid/" + kPuuid,
                         gate.hold(Reply::json("[" + test::league_entry("RANKED_SOLO_5x5", "GOLD", kPuuid) + "]")));
  const bj::array other{"euw1", "pu-other", "Other#1"};

  auto first = f.call("start_performance_refresh");
  ASSERT_TRUE(first);
  EXPECT_EQ(bj::parse(*first).at("running"), true);
  // The same player again: its progress, no second run. Another: refused.
  EXPECT_EQ(f.call("start_performance_refresh", {{"player", bj::array{"euw1", "", "ignored"}}}).value(), *first);
  EXPECT_EQ(f.call("start_performance_refresh", {{"player", other}}).error(),
            "A Performance refresh for your account is still running. Try again when it's done.");
  EXPECT_EQ(state().at("running"), true);
  auto busy = state(other);
  EXPECT_EQ(json::write(busy), R"({"running":false,"done":0,"total":0,"report":null,"error":null,"puuid":"pu-other","label":"","busyOther":true})");
  gate.open();
  ASSERT_TRUE(f.wait_for_refresh());
  EXPECT_EQ(f.service.service.requests_to("/riot/euw1/lol/league/").size(), 1u);
  EXPECT_EQ(state().at("busyOther"), false);

  // A labelled player's refresh names its label.
  Gate second;
  const std::string b = "pu-b";
  f.service.service.riot("euw1", "/lol/league/v4/entries/by-puuid/" + b, second.hold(Reply::json("[]")));
  ASSERT_TRUE(f.call("start_performance_refresh", {{"player", bj::object{{"platform", "euw1"}, {"puuid", b}, {"label", "Bee#EUW"}}}}));
  EXPECT_EQ(f.call("start_performance_refresh").error(),
            "A Performance refresh for Bee#EUW is still running. Try again when it's done.");
  EXPECT_EQ(state().at("label"), "Bee#EUW");
  second.open();
  EXPECT_TRUE(f.wait_for_refresh());
}

TEST_F(RefreshTest, PlayerArgumentsAreCheckedBeforeAnything) {
  EXPECT_EQ(f.call("start_performance_refresh", {{"player", bj::array{"euw1", "a/b", "X#1"}}}).error(), "Invalid id");
  EXPECT_EQ(f.call("get_performance_state", {{"player", bj::array{"euw1", "../x", "X#1"}}}).error(), "Invalid id");
  auto malformed = f.call("get_performance_state", {{"player", bj::object{{"platform", "euw1"}, {"puuid", "p"}}}});
  EXPECT_NE(malformed.error().find("invalid args `player` for command `get_performance_state`"), std::string::npos)
      << malformed.error();
  f.service.state().settings->change_in_memory([](Settings& s) { s.puuid.reset(); });
  EXPECT_EQ(f.call("start_performance_refresh").error(), "Set your Riot ID in Settings first.");
  EXPECT_EQ(f.call("get_performance_state", {{"player", bj::array{"euw1", "", ""}}}).error(),
            "Set your Riot ID in Settings first.");
  EXPECT_TRUE(f.perf_events().empty());
  EXPECT_FALSE(f.performance->snapshot().running);
}

}  // namespace
}  // namespace tarnwick::performance_refresh_test
