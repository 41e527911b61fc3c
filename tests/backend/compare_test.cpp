// The comparison job and the compare view against the fake service: the
// start command's checks, both players' ranked ids and games, the
// "compare-update" events, and the view over the saved games.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "fs/files.hpp"
#include "core/json/json.hpp"
#include "matches/match_files.hpp"
#include "peers/fake_service_matches.hpp"
#include "peers/fake_service_performance.hpp"
#include "peers/fake_service_progress.hpp"
#include "performance/compare_view.hpp"
#include "performance/ranked_ids.hpp"
#include "core/riot/match_summary.hpp"
#include "support/performance_fixture.hpp"

namespace tarnwick::compare_test {
namespace {

namespace bj = boost::json;
namespace stdfs = std::filesystem;

const std::string kMe = test::kFixtureRed;      // Darius (122), TOP
const std::string kThem = test::kFixtureBlue;   // champion 266, TOP
// The compare state while no job has run: every count zero, no error, no player.
const std::string kEmpty =
    R"({"running":false,"done":0,"total":0,"error":null,"added":0,"exhausted":false,"puuid":"","label":""})";

// Game n has id EUW1_ followed by 5000000000 + n, so game 11 is EUW1_5000000011. Its creation time
// is n hours after a fixed base, in milliseconds.
std::string match_id(int n) { return "EUW1_" + std::to_string(5000000000 + n); }
std::int64_t created(int n) { return 1710000000000 + std::int64_t{n} * 3600000; }

// Games 11 and 12 both played; 13 and 14 only me, 15 only them.
test::MatchVariant variant(int n) {
  // .without leaves the named player out of that game's participants.
  if (n == 13 || n == 14) return {.without = kThem};
  if (n == 15) return {.without = kMe};
  return {};
}

bj::object them_player(const std::string& puuid = kThem, const std::string& label = "Blue#EUW") {
  return {{"platform", "euw1"}, {"puuid", puuid}, {"label", label}};
}

class CompareTest : public ::testing::Test {
 protected:
  CompareTest() {
    // The comparison and the view both take "me" from these in-memory settings: platform euw1 and
    // puuid kMe.
    f.service.state().settings->change_in_memory([](Settings& s) {
      s.platform = "euw1";
      s.puuid = kMe;
    });
  }

  std::vector<std::string> ids(std::initializer_list<int> ns) {
    std::vector<std::string> out;
    for (int n : ns) out.push_back(match_id(n));
    return out;
  }
  // Serves four id pages, one per player per queue 420 and 440. My pages hold games 14, 12 and 11
  // plus 13; theirs hold 15 and 12 plus 11. That is seven ids but only five distinct games, each
  // served with the given delay.
  void serve_pair(std::chrono::milliseconds delay = {}) {
    test::serve_ranked_ids(f.service.service, "europe", kMe, 420, ids({14, 12, 11}));
    test::serve_ranked_ids(f.service.service, "europe", kMe, 440, ids({13}));
    test::serve_ranked_ids(f.service.service, "europe", kThem, 420, ids({15, 12}));
    test::serve_ranked_ids(f.service.service, "europe", kThem, 440, ids({11}));
    for (int n = 11; n <= 15; ++n) {
      test::Reply reply = test::Reply::json(test::riot_match_variant(match_id(n), created(n), variant(n)));
      reply.delay = delay;
      f.service.service.riot("europe", "/lol/match/v5/matches/" + match_id(n), std::move(reply));
    }
  }
  // The view's ground without a job: both lists and the games in the cache.
  void save_pair() {
    for (int n = 11; n <= 15; ++n) {
      auto summary = parse_match_summary(bj::parse(test::riot_match_variant(match_id(n), created(n), variant(n))));
      ASSERT_TRUE(summary);
      ASSERT_TRUE(store_match_summary(f.cache_dir() / "matches", *summary));
    }
    // My list has four games. Theirs lists game 1, which is never cached, so the view must skip
    // it.
    write_ranked_ids(f.cache_dir() / "ranked_ids", kMe, ids({14, 13, 12, 11}));
    write_ranked_ids(f.cache_dir() / "ranked_ids", kThem, ids({15, 12, 11, 1}));  // game 1 is not cached
  }

  std::vector<bj::object> events() {
    std::vector<bj::object> out;
    for (const auto& e : f.service.events("compare-update")) out.push_back(bj::parse(e).as_object());
    return out;
  }
  // Counts every "compare-update" event so far in which running is false, meaning each job that
  // has finished.
  std::size_t ended() {
    std::size_t n = 0;
    for (const auto& e : events()) n += e.at("running") == false;
    return n;
  }
  // Starts a comparison and waits for its last event.
  bj::object compare(const bj::object& player = them_player()) {
    // Taking the count first makes the wait end on this comparison's own final event, not on an
    // earlier run's.
    const auto before = ended();
    auto started = f.call("start_compare", {{"player", player}});
    EXPECT_TRUE(started) << started.error();
    EXPECT_TRUE(testing::wait_until([&] { return ended() > before; }));
    return started ? bj::parse(*started).as_object() : bj::object{};
  }
  Reply view(const bj::value& role, std::int64_t champion = 0, const std::string& puuid = kThem) {
    return f.call("compare_view", {{"puuid", puuid}, {"role", role}, {"champion", champion}});
  }
  // The requested game ids, sorted so the result does not depend on fetch order.
  std::vector<std::string> match_requests() {
    std::vector<std::string> out;
    for (const auto& r : f.service.service.requests_to("/riot/europe/lol/match/v5/matches/EUW1_"))
      out.push_back(r.target.substr(r.target.rfind('/') + 1));
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string ranked_file(const std::string& puuid) {
    return fs::read_file(f.cache_dir() / "ranked_ids" / ranked_ids_file_name(puuid)).value_or("<none>");
  }

  testing::PerformanceFixture f;
};

std::vector<std::string> row_ids(const bj::value& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows.as_array()) out.emplace_back(row.at("id").as_string());
  return out;
}

TEST_F(CompareTest, StartChecksThePlayerThenTheIdentityAndLeavesTheStateAlone) {
  struct Case {
    bj::object player;
    std::string error;
  } cases[] = {
      {{{"platform", "xx1"}, {"puuid", "a/b"}, {"label", "X#1"}}, "Unknown platform 'xx1'"},
      {them_player(std::string(100, 'a')), "Invalid id"},
      {them_player("a b"), "Invalid id"},
  };
  // The player is checked first: an unknown platform, then an id of 100 characters or one with a
  // space. Both id cases fail with "Invalid id".
  for (const auto& c : cases) EXPECT_EQ(f.call("start_compare", {{"player", c.player}}).error(), c.error);
  // A call without the player argument fails with a message that names the command.
  auto missing = f.call("start_compare");
  EXPECT_NE(missing.error().find("start_compare"), std::string::npos) << missing.error();

  f.service.state().settings->change_in_memory([](Settings& s) { s.puuid.reset(); });
  EXPECT_EQ(f.call("start_compare", {{"player", them_player()}}).error(), "Set your Riot ID in Settings first.");
  // Even with no puuid set, a bad platform is still reported before the missing identity.
  EXPECT_EQ(f.call("start_compare", {{"player", cases[0].player}}).error(), "Unknown platform 'xx1'");
  // None of the rejected calls changed the state, sent an event or reached the service.
  EXPECT_EQ(f.call("compare_state").value(), kEmpty);
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(f.service.service.requests_to("/riot/").empty());
}

TEST_F(CompareTest, LoadsMyGamesThenTheirsEachGameAskedOnce) {
  serve_pair();
  EXPECT_EQ(f.call("compare_state").value(), kEmpty);
  auto started = compare();
  // The start reply is the running record before any work: zero counts, with the other player's
  // puuid and label.
  EXPECT_EQ(json::write(started),
            R"({"running":true,"done":0,"total":0,"error":null,"added":0,"exhausted":false,"puuid":")" + kThem +
                R"(","label":"Blue#EUW"})");

  auto pages = f.service.service.requests_to("/riot/europe/lol/match/v5/matches/by-puuid/");
  ASSERT_EQ(pages.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NE(pages[i].target.find(i < 2 ? kMe : kThem), std::string::npos) << "my ids first: " << pages[i].target;
  // Game 11 and game 12 appear in both players' lists, yet each is fetched once.
  EXPECT_EQ(match_requests(), ids({11, 12, 13, 14, 15})) << "a game both played is asked once";
  // Each saved file merges a player's two queues into one descending list.
  EXPECT_EQ(ranked_file(kMe), json::write(bj::value_from(ids({14, 13, 12, 11}))));
  EXPECT_EQ(ranked_file(kThem), json::write(bj::value_from(ids({15, 12, 11}))));

  // The clock stands still: the total, the progress at the last game, the end.
  auto sent = events();
  // done and total count ids (7), not distinct games (5). Because the clock never moves, only
  // three events go out: the total, the progress at the last game, and the end.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].at("total"), 7);
  EXPECT_EQ(sent[0].at("done"), 0);
  EXPECT_EQ(sent[1].at("done"), 7);
  EXPECT_EQ(sent[1].at("running"), true);
  EXPECT_EQ(json::write(sent[2]), R"({"running":false,"done":7,"total":7,"error":null,"added":0,"exhausted":false,"puuid":")" +
                                      kThem + R"(","label":"Blue#EUW"})");
  EXPECT_EQ(f.call("compare_state").value(), json::write(sent[2]));

  // A null role selects the default role. The rows list each player's cached games in ascending
  // order.
  auto shown = bj::parse(view(nullptr).value()).as_object();
  EXPECT_EQ(shown.at("loaded"), true);
  EXPECT_EQ(shown.at("role"), "TOP");
  EXPECT_EQ(shown.at("defaultRole"), "TOP");
  EXPECT_EQ(shown.at("me").at("games"), 4);
  EXPECT_EQ(shown.at("them").at("games"), 3);
  EXPECT_EQ(row_ids(shown.at("meRows")), ids({11, 12, 13, 14}));
  EXPECT_EQ(row_ids(shown.at("themRows")), ids({11, 12, 15}));
  EXPECT_EQ(json::write(shown.at("job")), json::write(sent[2]));
}

TEST_F(CompareTest, OneComparisonAtATime) {
  serve_pair();
  std::atomic<bool> release = false;
  // This handler holds my queue-420 page until release is set, which keeps the first job running
  // during the calls below.
  f.service.service.riot("europe", "/lol/match/v5/matches/by-puuid/" + kMe + "/ids?start=0&count=100&queue=420",
                         [&](const test::RecordedRequest&) {
                           testing::wait_until([&] { return release.load(); });
                           return test::Reply::json(json::write(bj::value_from(ids({14, 12, 11}))));
                         });
  auto first = f.call("start_compare", {{"player", them_player()}});
  ASSERT_TRUE(first);
  // The same puuid under another label or platform: the running record.
  auto again = them_player(kThem, "Renamed#1");
  again["platform"] = "kr";
  // A start for the running puuid returns the running record unchanged, even with a different
  // label and platform. A different puuid is refused with the running label in the message.
  EXPECT_EQ(f.call("start_compare", {{"player", again}}).value(), *first);
  EXPECT_EQ(f.call("start_compare", {{"player", them_player("pu-other", "Other#1")}}).error(),
            "Still loading games for Blue#EUW. Try again when it's done.");
  EXPECT_EQ(f.call("compare_state").value(), *first);
  release = true;
  ASSERT_TRUE(testing::wait_until([&] { return ended() == 1; }));
  EXPECT_EQ(events().back().at("error"), nullptr);
  // Four pages means the repeated start did not launch a second run.
  EXPECT_EQ(f.service.service.requests_to("/riot/europe/lol/match/v5/matches/by-puuid/").size(), 4u) << "one run";
}

TEST_F(CompareTest, RunsThatEndEarly) {
  // Their ids fail: my list is written, theirs not, and only the last event is sent.
  serve_pair();
  // Their queue-440 page answers 404. The job ends with error "NOT_FOUND" and zero counts, sends
  // that single event, and saves no list for them.
  test::serve_ranked_ids(f.service.service, "europe", kThem, 440, {}, test::Reply::json("{}", 404));
  compare();
  auto sent = events();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(json::write(sent[0]), R"({"running":false,"done":0,"total":0,"error":"NOT_FOUND","added":0,"exhausted":false,"puuid":")" +
                                      kThem + R"(","label":"Blue#EUW"})");
  EXPECT_NE(ranked_file(kMe), "<none>");
  EXPECT_EQ(ranked_file(kThem), "<none>");
  EXPECT_TRUE(match_requests().empty());

  // Neither has ranked games: the total 0, then the end at once.
  for (const auto& puuid : {kMe, kThem})
    for (int queue : {420, 440}) test::serve_ranked_ids(f.service.service, "europe", puuid, queue, {});
  f.service.clock->advance(std::chrono::seconds(61));  // past the id pages' freshness window
  compare();
  sent = events();
  // The events accumulate, so the earlier run's end is sent[0]. This run adds a running event with
  // total 0 and then its end.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].at("running"), true);
  EXPECT_EQ(sent[1].at("total"), 0);
  EXPECT_EQ(sent[2].at("running"), false);
  EXPECT_EQ(sent[2].at("done"), 0);
  EXPECT_EQ(sent[2].at("error"), nullptr);
}

// Stands still, then throws from its `readings`th reading on.
class ThrowingClock final : public Clock {
 public:
  // Each reading counts down left_, and the reading that brings it to zero or below throws. With
  // 8, the first seven readings return the epoch and the eighth throws.
  explicit ThrowingClock(int readings) : left_(readings) {}
  time_point now() const override {
    if (--left_ <= 0) throw std::runtime_error("clock stopped");
    return time_point{};
  }
  // Sleeping returns at once, so no wait in the job takes real time.
  Task<void> sleep(duration) override { co_return; }

 private:
  // The count is mutable because now() is const, and atomic because readings can come from the
  // runtime's threads.
  mutable std::atomic<int> left_;
};

TEST_F(CompareTest, AThrowingRunStillEndsWithItsText) {
  serve_pair();
  // The performance service is replaced with one that keeps the fixture's ports but uses the
  // throwing clock.
  f.service.state().performance = std::make_shared<Performance>(PerformancePorts{
      .matches = f.performance->matches(),
      .static_data = f.service.state().static_data,
      .opgg = f.service.state().opgg,
      .events = f.service.state().app.shell().events,
      // The job reads the clock once before the games and once per game: it
      // throws at the last game, when no fetch is left under way.
      .clock = std::make_shared<ThrowingClock>(8),
      .cache_dir = f.cache_dir(),
      .runtime = &f.service.app.runtime()});
  compare();
  auto last = events().back();
  EXPECT_EQ(last.at("running"), false);
  EXPECT_EQ(last.at("error"), "internal error: clock stopped");
  // The last event still carries the total of 7, while done stays 0, and the error text carries
  // the exception's message.
  EXPECT_EQ(last.at("total"), 7);
  EXPECT_EQ(last.at("done"), 0);
}

TEST_F(CompareTest, ARefreshAndAComparisonTogetherAskForEachGameOnce) {
  // The 100 ms delay keeps game fetches in flight while the refresh and the comparison overlap.
  serve_pair(std::chrono::milliseconds(100));
  test::serve_league_entries(f.service.service, "euw1", kMe, "[]");
  ASSERT_TRUE(f.call("start_performance_refresh"));
  compare();
  ASSERT_TRUE(f.wait_for_refresh());
  // Across both jobs, each of the five games is requested exactly once.
  EXPECT_EQ(match_requests(), ids({11, 12, 13, 14, 15}));
  EXPECT_EQ(events().back().at("done"), 7);
}

TEST_F(CompareTest, ViewWithoutBothListsIsNotLoaded) {
  // Only my list is saved. A view needs both lists to report loaded, so this shape comes back.
  write_ranked_ids(f.cache_dir() / "ranked_ids", kMe, ids({11}));
  const std::string not_loaded =
      R"({"loaded":false,"role":"","defaultRole":"","me":null,"them":null,"meRows":[],"themRows":[],"job":)" + kEmpty +
      "}";
  EXPECT_EQ(view(nullptr).value(), not_loaded);
  // A damaged list counts as none.
  ASSERT_TRUE(fs::write_file(f.cache_dir() / "ranked_ids" / ranked_ids_file_name(kThem), R"(["EUW1_1"] x)"));
  EXPECT_EQ(view("TOP").value(), not_loaded);
  ASSERT_TRUE(fs::write_file(f.cache_dir() / "ranked_ids" / ranked_ids_file_name(kThem), R"(["EUW1_1", 2])"));
  EXPECT_EQ(view("TOP").value(), not_loaded);

  // The puuid is checked before anything else, and the missing identity is reported only after
  // that.
  EXPECT_EQ(view(nullptr, 0, "../x").error(), "Invalid id");
  f.service.state().settings->change_in_memory([](Settings& s) { s.puuid.reset(); });
  EXPECT_EQ(view(nullptr).error(), "Set your Riot ID in Settings first.");
}

TEST_F(CompareTest, ViewSidesByRoleAndChampion) {
  save_pair();
  struct Case {
    bj::value role;
    std::int64_t champion;
    std::string role_shown;
    std::uint64_t my_games, their_games, need;
    std::size_t my_champions;
  } cases[] = {
      {nullptr, 0, "TOP", 4, 3, 15, 1},
      {"", 0, "", 4, 3, 15, 1},
      {"TOP", 122, "TOP", 4, 0, 10, 1},
      {"JUNGLE", 0, "JUNGLE", 0, 0, 15, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(json::write(c.role) + " " + std::to_string(c.champion));
    auto shown = bj::parse(view(c.role, c.champion).value()).as_object();
    EXPECT_EQ(shown.at("loaded"), true);
    EXPECT_EQ(shown.at("role").as_string(), c.role_shown);
    EXPECT_EQ(shown.at("defaultRole"), "TOP");
    EXPECT_EQ(shown.at("me").at("games"), c.my_games);
    EXPECT_EQ(shown.at("them").at("games"), c.their_games);
    EXPECT_EQ(shown.at("me").at("need"), c.need);
    EXPECT_EQ(shown.at("me").at("vexa"), nullptr) << "fewer lane games than needed";
    EXPECT_EQ(shown.at("me").at("stats").is_null(), c.my_games == 0);
    EXPECT_EQ(shown.at("me").at("champions").as_array().size(), c.my_champions);
    // The rows ignore role and champion; an uncached id is left out.
    EXPECT_EQ(row_ids(shown.at("meRows")), ids({11, 12, 13, 14}));
    EXPECT_EQ(row_ids(shown.at("themRows")), ids({11, 12, 15}));
  }
}

TEST(DefaultRole, PrefersTheRoleBothPlayMost) {
  using Roles = std::vector<RoleCount>;
  struct Case {
    Roles mine, theirs;
    std::string role;
  } cases[] = {
      {{{"MIDDLE", 20}, {"TOP", 5}}, {{"TOP", 30}, {"MIDDLE", 3}}, "TOP"},
      {{{"MIDDLE", 10}, {"TOP", 10}}, {{"MIDDLE", 10}, {"TOP", 10}}, "MIDDLE"},
      {{{"TOP", 10}, {"MIDDLE", 10}}, {{"TOP", 10}, {"MIDDLE", 10}}, "MIDDLE"},
      {{{"TOP", 6}, {"MIDDLE", 5}}, {{"MIDDLE", 9}, {"TOP", 5}}, "MIDDLE"},  // equal smaller counts: the larger sum
      {{{"UTILITY", 8}, {"BOTTOM", 2}}, {{"JUNGLE", 40}}, "UTILITY"},
      {{}, {{"TOP", 3}}, ""},
  };
  // Roles are ranked by the smaller of the two counts. Case one: TOP has min(5,30)=5 and MIDDLE
  // min(20,3)=3, so TOP wins. Case four: both roles have 5, so the sums decide, TOP 11 against
  // MIDDLE 14, and MIDDLE wins. Full ties give MIDDLE whatever the order. With no shared role, my
  // most played role is chosen, and with no games of mine the result is empty.
  for (const auto& c : cases) EXPECT_EQ(default_role(c.mine, c.theirs), c.role);
}

}  // namespace
}  // namespace tarnwick::compare_test
