// The game screens under load: a game's detail with 2,000 records in the
// match cache (the scan that scores it), and a damage breakdown whose
// timeline, static data and spell files are all on hand.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/app_state.hpp"
#include "ddragon/static_data_loader.hpp"
#include "matches/match_files.hpp"
#include "support/game_fixture.hpp"

using namespace tarnwick;

namespace {

constexpr const char* kPlayer = "pu-01-d3fd05dcb097488531f1c39483cd7f4e97bc44598cc29cb38365a85fd9b03e1669cf86";

const boost::json::object& game_args() {
  static const boost::json::object args{{"platform", "euw1"}, {"puuid", kPlayer}, {"matchId", test::kPairedMatchId}};
  return args;
}

void game_detail_over_2000_files(benchmark::State& state) {
  testing::GameFixture g;
  const MatchSummary game = g.store_paired_match();
  // The player's other games: the same lines under other ids and times.
  for (int i = 1; i < 2000; ++i) {
    MatchSummary other = game;
    other.id = "EUW1_" + std::to_string(7000000000 + i);
    other.created = game.created - i * 3600000LL;
    store_match_summary(g.data->matches_dir(), other);
  }
  // The first call reads every file; the timed ones find them in memory.
  const auto started = std::chrono::steady_clock::now();
  if (!g.f.app.call("get_game", game_args())) {
    state.SkipWithError("the game did not load");
    return;
  }
  state.counters["first_call_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  for (auto _ : state) benchmark::DoNotOptimize(g.f.app.call("get_game", game_args()));
  if (g.riot_requests() != 0) state.SkipWithError("a call went to the service");
}
BENCHMARK(game_detail_over_2000_files)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void warm_game_damage(benchmark::State& state) {
  testing::GameFixture g;
  g.store_paired_match();
  test::serve_paired_timeline(g.f.service, test::Reply::json(test::core_fixture("timeline.json")));
  for (const char* key : {"Aatrox", "Ahri"})
    test::serve_champion(g.ddragon, testing::kGameVersion, key, test::Reply::json(test::champion_document(key, 4)));
  if (!g.f.app.call("get_game_damage", game_args())) {
    state.SkipWithError("the first breakdown did not load");
    return;
  }
  const std::size_t requests = g.riot_requests() + g.ddragon.server().requests().size();
  for (auto _ : state) benchmark::DoNotOptimize(g.f.app.call("get_game_damage", game_args()));
  if (g.riot_requests() + g.ddragon.server().requests().size() != requests)
    state.SkipWithError("a warm breakdown asked a peer");
}
BENCHMARK(warm_game_damage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
