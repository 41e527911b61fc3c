// The progress page and the compare view against the fakes: the view over
// two players' 100 cached games each, the progress rows over 1,000 stored
// games, and the Riot requests of a comparison whose players share half of
// their games.
#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <chrono>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "matches/match_files.hpp"
#include "peers/fake_service_performance.hpp"
#include "peers/fake_service_progress.hpp"
#include "performance/compare_view.hpp"
#include "performance/older_games.hpp"
#include "performance/ranked_ids.hpp"
#include "core/riot/match_summary.hpp"
#include "support/performance_fixture.hpp"

using namespace tarnwick;
using namespace std::chrono_literals;

namespace {

// kMe is the player the settings point at (Ground sets it as the puuid), and kThem is the player
// compared against.
const std::string kMe = test::kFixtureRed;
const std::string kThem = test::kFixtureBlue;

// Ids and times follow from the game number. Game 7 gives "EUW1_7200000007", and game 3 was
// created at 1720000000000 + 3 × 3600000 = 1720010800000, so each game is one hour newer than the
// one before it.
std::string match_id(int n) { return "EUW1_" + std::to_string(7200000000 + n); }
std::int64_t created(int n) { return 1720000000000 + std::int64_t{n} * 3600000; }

// Games 1..150: 1..50 only mine, 51..100 both, 101..150 only theirs.
test::MatchVariant variant(int n) {
  if (n <= 50) return {.without = kThem};
  if (n > 100) return {.without = kMe};
  return {};
}
std::vector<std::string> my_ids() {
  std::vector<std::string> ids;
  for (int n = 100; n >= 1; --n) ids.push_back(match_id(n));
  return ids;
}
std::vector<std::string> their_ids() {
  std::vector<std::string> ids;
  for (int n = 150; n >= 51; --n) ids.push_back(match_id(n));
  return ids;
}

// Each Ground has its own fixture, with the platform and puuid changed in memory so that the app
// treats kMe as its own player.
struct Ground {
  Ground() {
    f.service.state().settings->change_in_memory([](Settings& s) {
      s.platform = "euw1";
      s.puuid = kMe;
    });
  }
  // Builds game n from its variant and writes the parsed summary under the cache's "matches"
  // directory.
  void store(int n) {
    auto summary = parse_match_summary(boost::json::parse(test::riot_match_variant(match_id(n), created(n), variant(n))));
    store_match_summary(f.cache_dir() / "matches", *summary);
  }
  testing::PerformanceFixture f;
};

void compare_view_2x100_cached_games(benchmark::State& state) {
  Ground g;
  // All 150 games and both ranked id lists are stored before the loop, so the timed calls work
  // only over data that is already on disk.
  for (int n = 1; n <= 150; ++n) g.store(n);
  write_ranked_ids(g.f.cache_dir() / "ranked_ids", kMe, my_ids());
  write_ranked_ids(g.f.cache_dir() / "ranked_ids", kThem, their_ids());
  for (auto _ : state) {
    auto view = g.f.call("compare_view", {{"puuid", kThem}, {"role", nullptr}, {"champion", 0}});
    if (!view) return state.SkipWithError(view.error().c_str());
    benchmark::DoNotOptimize(view);
  }
}
BENCHMARK(compare_view_2x100_cached_games)->Unit(benchmark::kMillisecond)->UseRealTime();

void progress_rows_over_1000_stored_games(benchmark::State& state) {
  Ground g;
  // One parsed summary is reused. Only its id and creation time change, so the 1,000 stored files
  // differ in nothing else.
  auto summary = parse_match_summary(boost::json::parse(test::riot_match_variant(match_id(0), created(0), {})));
  for (int n = 1; n <= 1000; ++n) {
    summary->id = match_id(n);
    summary->created = created(n);
    store_match_summary(g.f.cache_dir() / "matches", *summary);
  }
  // The first call reads every file; the timed ones find them in memory.
  const auto started = std::chrono::steady_clock::now();
  // This first call is timed by hand and reported apart from the loop, as first_call_ms.
  if (!g.f.call("get_progress")) return state.SkipWithError("the first call failed");
  state.counters["first_call_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  std::size_t rows = 0;
  for (auto _ : state) {
    auto view = g.f.call("get_progress");
    if (!view) return state.SkipWithError(view.error().c_str());
    // Only the row count of the last iteration survives, and it is reported as the "rows" counter.
    rows = boost::json::parse(*view).at("rows").as_array().size();
  }
  state.counters["rows"] = double(rows);
}
BENCHMARK(progress_rows_over_1000_stored_games)->Unit(benchmark::kMillisecond)->UseRealTime();

// A fresh Ground on each pass means no cache carries over from an earlier run. With Iterations(1)
// there is exactly one pass.
void comparison_with_half_the_games_shared(benchmark::State& state) {
  for (auto _ : state) {
    Ground g;
    // Queue 420 serves the ranked ids and queue 440 serves empty lists, so every game comes from
    // the first queue.
    test::serve_ranked_ids(g.f.service.service, "europe", kMe, 420, my_ids());
    test::serve_ranked_ids(g.f.service.service, "europe", kMe, 440, {});
    test::serve_ranked_ids(g.f.service.service, "europe", kThem, 420, their_ids());
    test::serve_ranked_ids(g.f.service.service, "europe", kThem, 440, {});
    for (int n = 1; n <= 150; ++n)
      g.f.service.service.riot("europe", "/lol/match/v5/matches/" + match_id(n),
                               test::Reply::json(test::riot_match_variant(match_id(n), created(n), variant(n))));
    const auto started = std::chrono::steady_clock::now();
    // start_compare returns before the work ends. Completion is seen through the "compare-update"
    // events: the last one sent must carry running == false within 30 seconds.
    if (!g.f.call("start_compare", {{"player", boost::json::object{{"platform", "euw1"}, {"puuid", kThem}, {"label", "Blue#EUW"}}}}))
      return state.SkipWithError("the comparison did not start");
    const bool ended = testing::wait_until(
        [&] {
          auto sent = g.f.service.events("compare-update");
          return !sent.empty() && boost::json::parse(sent.back()).at("running") == false;
        },
        30s);
    if (!ended) return state.SkipWithError("the comparison did not end");
    state.counters["run_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    state.counters["games_done"] =
        boost::json::parse(g.f.service.events("compare-update").back()).at("done").to_number<double>();
    // Counts how many of the 150 served match documents were actually fetched, which shows how the
    // 50 shared games were handled.
    state.counters["match_requests"] =
        double(g.f.service.service.requests_to("/riot/europe/lol/match/v5/matches/EUW1_").size());
  }
}
BENCHMARK(comparison_with_half_the_games_shared)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
