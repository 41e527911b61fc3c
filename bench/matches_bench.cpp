// The match cache under load: a history page of 20 games read from disk with
// the id page in memory, the seen-players scan over 2,000 match files, and
// the memory the in-memory index of 2,000 games takes.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>

#include "app/app_state.hpp"
#include "core/json/json.hpp"
#include "matches/match_data.hpp"
#include "matches/match_files.hpp"
#include "matches/match_index.hpp"
#include "peers/fake_service_games.hpp"
#include "peers/fake_service_matches.hpp"
#include "support/match_fixture.hpp"

using namespace tarnwick;

namespace {

void history_page_from_disk(benchmark::State& state) {
  testing::ServiceFixture f;
  testing::install_match_data(f);  // on the fixture's clock, which stands still: the id page stays fresh
  f.service.riot("europe", "/lol/match/v5/matches/by-puuid/pu-bench/ids?start=0&count=20",
                 test::Reply::json(test::riot_fixture("ids_page_20.json")));
  auto ids = json::read_strict(test::riot_fixture("ids_page_20.json")).value().as_array();
  for (std::size_t i = 0; i < ids.size(); ++i)
    test::serve_riot_match(f.service, "europe", std::string(ids[i].as_string()), 1000 + static_cast<std::int64_t>(i));
  const boost::json::object args{{"platform", "euw1"}, {"puuid", "pu-bench"}, {"start", 0}, {"count", 20}};
  if (!f.app.call("get_history", args)) {
    state.SkipWithError("the first page did not load");
    return;
  }
  const std::size_t requests = f.service.requests_to("/riot/").size();
  for (auto _ : state) benchmark::DoNotOptimize(f.app.call("get_history", args));
  if (f.service.requests_to("/riot/").size() != requests) state.SkipWithError("a page went to the service");
}
BENCHMARK(history_page_from_disk)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void seen_players_over_2000_files(benchmark::State& state) {
  testing::TestApp app;
  const auto dir = app.state()->matches->matches_dir();
  for (int g = 0; g < 2000; ++g) {
    MatchSummary m;
    m.id = "EUW1_" + std::to_string(7000000000 + g);
    m.created = 1733900000000 + g;
    for (int p = 0; p < 10; ++p) {
      Participant line;
      line.puuid = "pu-" + std::to_string((g * 7 + p * 131) % 3000);
      line.riotId = "Player " + std::to_string(p) + "#EUW";
      line.championId = p + 1;
      m.participants.push_back(line);
    }
    store_match_summary(dir, m);
  }
  // The first call reads every file; the timed ones find them in memory.
  const auto started = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(app.call("seen_players", {{"platform", "euw1"}}));
  state.counters["first_call_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  for (auto _ : state) benchmark::DoNotOptimize(app.call("seen_players", {{"platform", "euw1"}}));
}
BENCHMARK(seen_players_over_2000_files)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// What the match cache's in-memory index adds to the heap once it holds
// 2,000 real-sized records (ten players each), in MB.
void match_index_memory_for_2000_games(benchmark::State& state) {
  testing::TempDir dir;
  MatchSummary m = parse_match_summary(json::read_strict(test::core_fixture("match.json")).value()).value();
  for (int g = 0; g < 2000; ++g) {
    m.id = "EUW1_" + std::to_string(7000000000 + g);
    m.created = 1733900000000 + g;
    store_match_summary(dir.path(), m);
  }
  for (auto _ : state) {
    const auto before = ::mallinfo2();
    MatchCacheIndex index(dir.path());
    benchmark::DoNotOptimize(index.records());
    const auto after = ::mallinfo2();
    state.counters["added_mb"] =
        double((after.uordblks + after.hblkhd) - (before.uordblks + before.hblkhd)) / (1024.0 * 1024.0);
    state.counters["entries"] = double(index.size());
  }
}
BENCHMARK(match_index_memory_for_2000_games)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
