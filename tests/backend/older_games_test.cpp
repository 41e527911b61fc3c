// The progress page and the older-games job against the fake service: the
// rows over the match cache, the older ids asked for, the games loaded one
// by one and the "older-update" events of a run.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/json/json.hpp"
#include "matches/match_files.hpp"
#include "peers/fake_service_matches.hpp"
#include "peers/fake_service_progress.hpp"
#include "performance/older_games.hpp"
#include "core/riot/match_summary.hpp"
#include "runtime/runtime.hpp"
#include "support/performance_fixture.hpp"

namespace tarnwick::older_games_test {
namespace {

namespace bj = boost::json;

// The player every test writes into the settings; the rows, the id pages and the expected requests
// are all keyed by this puuid.
const std::string kMe = test::kFixtureRed;
// The older-games record before any run: not running, every count zero and no error; get_progress
// nests it under "older".
const std::string kEmpty =
    R"({"running":false,"done":0,"total":0,"error":null,"added":0,"exhausted":false,"puuid":"","label":""})";
// What start_load_older answers when a run begins: the idle record with only running set, since
// nothing has been counted when the answer is written.
const std::string kStarted =
    R"({"running":true,"done":0,"total":0,"error":null,"added":0,"exhausted":false,"puuid":"","label":""})";

// Numbers map to ids and times in step, so ordering by n orders by both; for example match_id(7)
// is EUW1_6000000007, and created(7) is seven hours after the base time.
std::string match_id(int n) { return "EUW1_" + std::to_string(6000000000 + n); }
// Older games have smaller numbers and earlier times.
std::int64_t created(int n) { return 1700000000000 + std::int64_t{n} * 3600000; }

class OlderGamesTest : public ::testing::Test {
 protected:
  // Sets the platform and player in memory only; the served paths show euw1 games being asked for
  // on the europe route.
  OlderGamesTest() {
    f.service.state().settings->change_in_memory([](Settings& s) {
      s.platform = "euw1";
      s.puuid = kMe;
    });
  }

  // A game in the match cache, as if an earlier job had loaded it.
  void save(int n, const test::MatchVariant& variant = {}, bool full = true) {
    // Builds the match document for game n, parses it into a summary and writes it to the cache's
    // matches folder; a failed ASSERT here only leaves this helper, so the calling test goes on
    // with the failure recorded.
    auto summary = parse_match_summary(bj::parse(test::riot_match_variant(match_id(n), created(n), variant)));
    ASSERT_TRUE(summary);
    // A summary stored with full false stands for a game from the client's own history; the first
    // test shows that such a row gets a null vexa field.
    summary->full = full;
    ASSERT_TRUE(store_match_summary(f.cache_dir() / "matches", *summary));
  }
  // The default 200 reply's empty body is swapped for the full match document, while any other
  // status, such as the 500 for game 7, is served as given.
  void serve_match(int n, test::Reply reply = test::Reply::json("")) {
    if (reply.status == 200) reply.body = test::riot_match_document(match_id(n), created(n));
    f.service.service.riot("europe", "/lol/match/v5/matches/" + match_id(n), std::move(reply));
  }
  std::vector<std::string> ids(std::initializer_list<int> ns) {
    std::vector<std::string> out;
    for (int n : ns) out.push_back(match_id(n));
    return out;
  }
  std::vector<bj::object> events() {
    std::vector<bj::object> out;
    for (const auto& e : f.service.events("older-update")) out.push_back(bj::parse(e).as_object());
    return out;
  }
  // Starts a run and waits for its last event (the record stops running
  // before that event is sent).
  std::string run() {
    // Counted before starting, so the wait ends at this run's closing event and not at one left by
    // an earlier run.
    const auto ended_before = ended();
    auto started = f.call("start_load_older");
    EXPECT_TRUE(started) << started.error();
    EXPECT_TRUE(testing::wait_until([&] { return ended() > ended_before; }));
    return started.value_or("");
  }
  // Counts the events with running false; the tests show each run sends exactly one such event, as
  // its last.
  std::size_t ended() {
    std::size_t n = 0;
    for (const auto& e : events()) n += e.at("running") == false;
    return n;
  }
  // The id of every single-match request in the order received, cut from the request path after
  // its last slash.
  std::vector<std::string> match_requests() {
    std::vector<std::string> out;
    for (const auto& r : f.service.service.requests_to("/riot/europe/lol/match/v5/matches/EUW1_"))
      out.push_back(r.target.substr(r.target.rfind('/') + 1));
    return out;
  }
  // Parses the get_progress answer; it is used only while a player is set, since the command fails
  // otherwise.
  bj::object progress() { return bj::parse(f.call("get_progress").value()).as_object(); }

  testing::PerformanceFixture f;
};

TEST_F(OlderGamesTest, RowsComeFromTheMatchCacheOldestFirst) {
  EXPECT_EQ(json::write(progress()), R"({"puuid":")" + kMe + R"(","rows":[],"older":)" + kEmpty + "}");

  // Of these four games only 3 and 5 become rows: game 4 lacks the player and game 6 is in queue
  // 450.
  save(5);
  save(3, {.without = "", .queue = 440}, false);  // from the client's own history
  save(4, {.without = kMe});                      // a game without the player
  save(6, {.without = "", .queue = 450});         // not ranked
  auto view = progress();
  const auto& rows = view.at("rows").as_array();
  ASSERT_EQ(rows.size(), 2u);
  // Rows run oldest first, so game 3, created two hours before game 5, comes first.
  EXPECT_EQ(rows[0].at("id").as_string(), match_id(3));
  EXPECT_EQ(rows[0].at("queueId"), 440);
  EXPECT_TRUE(rows[0].at("vexa").is_null()) << "no index for a game from the client's history";
  EXPECT_EQ(rows[1].at("id").as_string(), match_id(5));
  EXPECT_EQ(rows[1].at("created"), created(5));
  EXPECT_EQ(rows[1].at("role"), "TOP");
  EXPECT_EQ(rows[1].at("championId"), 122);
  EXPECT_EQ(rows[1].at("vexa").at("areas").as_array().size(), 8u);

  // With the player cleared, both commands refuse with the same text, and the refused start sends
  // no event.
  f.service.state().settings->change_in_memory([](Settings& s) { s.puuid.reset(); });
  for (const char* command : {"get_progress", "start_load_older"})
    EXPECT_EQ(f.call(command).error(), "Set your Riot ID in Settings first.") << command;
  EXPECT_TRUE(events().empty());
}

TEST_F(OlderGamesTest, LoadsTheGamesBeforeTheOldestSavedOneOneAtATime) {
  save(10);
  save(20);
  // The oldest saved game bounds the id pages: created(10) is 1700036000000 ms, so endTime is
  // 1700036000 seconds.
  const std::int64_t end = created(10) / 1000;
  // Game 9 is in both queues' pages, game 10 is saved, game 7 fails to load.
  test::serve_older_ids(f.service.service, "europe", kMe, 420, end, ids({10, 9, 7}));
  test::serve_older_ids(f.service.service, "europe", kMe, 440, end, ids({9, 8}));
  // in_flight counts the match requests being served and most keeps its peak; each handler sleeps
  // 20 ms, so overlapping loads would push most to 2 or more.
  std::atomic<int> in_flight = 0, most = 0;
  for (int n : {9, 8}) {
    f.service.service.riot("europe", "/lol/match/v5/matches/" + match_id(n), [&, n](const test::RecordedRequest&) {
      most = std::max(most.load(), ++in_flight);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      --in_flight;
      return test::Reply::json(test::riot_match_document(match_id(n), created(n)));
    });
  }
  serve_match(7, test::Reply::json("{}", 500));

  // The pages give 10, 9, 7 and 9, 8; dropping the saved 10 and the second 9 leaves three games,
  // loaded newest first.
  EXPECT_EQ(run(), kStarted);
  EXPECT_EQ(match_requests(), ids({9, 8, 7})) << "newest first, the saved game skipped";
  EXPECT_EQ(most, 1) << "one game at a time";

  // One start event with total 3, one event after each of the three games and the closing one make
  // five; game 7's failure still counts as done but not as added.
  auto sent = events();
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(json::write(sent[0]),
            R"({"running":true,"done":0,"total":3,"error":null,"added":0,"exhausted":false,"puuid":"","label":""})");
  for (std::uint64_t i = 1; i <= 3; ++i) EXPECT_EQ(sent[i].at("done"), i);
  EXPECT_EQ(json::write(sent[4]),
            R"({"running":false,"done":3,"total":3,"error":null,"added":2,"exhausted":true,"puuid":"","label":""})");
  EXPECT_EQ(json::write(progress().at("older")), json::write(sent[4])) << "the finished record stays readable";
  // Games 10, 20, 9 and 8; game 7 never loaded, so it has no row.
  EXPECT_EQ(progress().at("rows").as_array().size(), 4u);

  // The next run reaches back from game 8, and a run with nothing new sends one event.
  test::serve_older_ids(f.service.service, "europe", kMe, 420, created(8) / 1000, ids({8}));
  // Game 8 is now the oldest saved, so both pages end at created(8)/1000, which is 1700028800; the
  // solo page holds only 8 itself, leaving nothing to load.
  test::serve_older_ids(f.service.service, "europe", kMe, 440, created(8) / 1000, {});
  run();
  sent = events();
  // Only one new event: a run with total 0 skips the start event and sends just the closing one.
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(json::write(sent[5]),
            R"({"running":false,"done":0,"total":0,"error":null,"added":0,"exhausted":true,"puuid":"","label":""})");
}

TEST_F(OlderGamesTest, KeepsTheFiftyNewestAndAsksBeforeNowWithAnEmptyCache) {
  std::vector<std::string> solo, flex;
  // Solo holds the even games 100 down to 2 and flex the odd games 99 down to 1, fifty each,
  // newest first.
  for (int n = 100; n > 0; n -= 2) solo.push_back(match_id(n));
  for (int n = 99; n > 0; n -= 2) flex.push_back(match_id(n));
  // With nothing cached, the pages end at the fixture's current time in seconds.
  const std::int64_t now = f.epoch_ms / 1000;
  test::serve_older_ids(f.service.service, "europe", kMe, 420, now, solo);
  test::serve_older_ids(f.service.service, "europe", kMe, 440, now, flex);
  // Only games 51 to 100 are served, the fifty newest across both queues.
  for (int n = 51; n <= 100; ++n) serve_match(n);

  run();
  auto requested = match_requests();
  std::sort(requested.begin(), requested.end());
  std::vector<std::string> newest;
  for (int n = 51; n <= 100; ++n) newest.push_back(match_id(n));
  EXPECT_EQ(requested, newest);
  const auto last = events().back();
  EXPECT_EQ(last.at("total"), 50);
  EXPECT_EQ(last.at("done"), 50);
  EXPECT_EQ(last.at("added"), 50);
  // More ids came back than were loaded, and here the record reports exhausted false, unlike the
  // runs in the test above.
  EXPECT_EQ(last.at("exhausted"), false);
}

TEST_F(OlderGamesTest, AFailedIdPageEndsTheRunWithItsText) {
  // When both pages fail, the solo page's text is the one reported, as the first two cases show;
  // the third case fails on flex alone.
  struct Case {
    unsigned solo, flex;
    std::string error;
  } cases[] = {{500, 404, "Tarnwick server error 500"}, {404, 500, "NOT_FOUND"}, {200, 404, "NOT_FOUND"}};
  const std::int64_t now = f.epoch_ms / 1000;
  for (const auto& c : cases) {
    test::serve_older_ids(f.service.service, "europe", kMe, 420, now, ids({5}), test::Reply::json("[]", c.solo));
    test::serve_older_ids(f.service.service, "europe", kMe, 440, now, ids({4}), test::Reply::json("[]", c.flex));
    f.service.clock->advance(std::chrono::seconds(61));  // past the id pages' freshness window
    const auto before = events().size();
    run();
    auto sent = events();
    // A failed id page ends the run before any start event is sent.
    ASSERT_EQ(sent.size(), before + 1) << "only the last event";
    EXPECT_EQ(json::write(sent.back()), R"({"running":false,"done":0,"total":0,"error":")" + c.error +
                                            R"(","added":0,"exhausted":false,"puuid":"","label":""})");
  }
  // No case gets as far as asking for a single game.
  EXPECT_TRUE(match_requests().empty());
}

TEST_F(OlderGamesTest, ASecondStartAnswersTheRunningRecord) {
  const std::int64_t now = f.epoch_ms / 1000;
  // The solo page holds its answer until release is set, keeping the first run going while the
  // second start comes in.
  std::atomic<bool> release = false;
  f.service.service.riot("europe",
                         "/lol/match/v5/matches/by-puuid/" + kMe + "/ids?start=0&count=50&queue=420&endTime=" +
                             std::to_string(now),
                         [&](const test::RecordedRequest&) {
                           testing::wait_until([&] { return release.load(); });
                           return test::Reply::json("[]");
                         });
  test::serve_older_ids(f.service.service, "europe", kMe, 440, now, {});
  auto first = f.call("start_load_older");
  ASSERT_TRUE(first);
  // The second start gets the running record back, not an error, and starts no second run.
  EXPECT_EQ(f.call("start_load_older").value(), kStarted);
  release = true;
  ASSERT_TRUE(testing::wait_until([&] { return ended() == 1; }));
  // Two id requests, one per queue, both from the first run.
  EXPECT_EQ(f.service.service.requests_to("/riot/europe/lol/match/v5/matches/by-puuid/").size(), 2u)
      << "one run asked";
}

TEST_F(OlderGamesTest, AThrowingRunStillEndsWithItsText) {
  // The same ports as the fixture's Performance except epoch_ms, which throws as soon as a run
  // asks for the current time.
  auto broken = std::make_shared<Performance>(PerformancePorts{
      .matches = f.performance->matches(),
      .static_data = f.service.state().static_data,
      .opgg = f.service.state().opgg,
      .events = f.service.state().app.shell().events,
      .clock = f.service.clock,
      .cache_dir = f.cache_dir(),
      .runtime = &f.service.app.runtime(),
      .epoch_ms = []() -> std::int64_t { throw std::runtime_error("no wall clock"); }});
  // Swapping the state's Performance makes start_load_older use the broken one.
  f.service.state().performance = broken;
  run();
  // The exception is caught, and its message is reported in the closing event after an internal
  // error prefix.
  EXPECT_EQ(json::write(events().back()),
            R"({"running":false,"done":0,"total":0,"error":"internal error: no wall clock","added":0,"exhausted":false,"puuid":"","label":""})");
}

TEST_F(OlderGamesTest, IdPagesClampTheCountAndTheEndTime) {
  (void)f.service.run(fetch_older_match_ids(f.performance->matches(), "euw1", kMe, 150, 440, -5));
  // The count of 150 went out as 100, and the endTime of -5 went out as 0.
  auto asked = f.service.service.requests_to("/riot/");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].target,
            "/riot/europe/lol/match/v5/matches/by-puuid/" + kMe + "/ids?start=0&count=100&queue=440&endTime=0");

  // An unknown platform and a puuid with a slash are refused before any request, so the request
  // count stays at the one above.
  struct Case {
    std::string platform, puuid, error;
  } cases[] = {{"xx1", kMe, "Unknown platform"}, {"euw1", "a/b", "Invalid id"}};
  for (const auto& c : cases)
    EXPECT_EQ(f.service.run(fetch_older_match_ids(f.performance->matches(), c.platform, c.puuid, 50, 420, 1)).error(),
              c.error);
  EXPECT_EQ(f.service.service.requests_to("/riot/").size(), 1u);
}

}  // namespace
}  // namespace tarnwick::older_games_test
