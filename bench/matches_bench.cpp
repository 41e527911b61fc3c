// The match cache under load: a history page of 20 games read from disk with
// the id page in memory, and the seen-players scan over 2,000 match files.
#include <benchmark/benchmark.h>

#include "app/app_state.hpp"
#include "json/json.hpp"
#include "matches/match_data.hpp"
#include "matches/match_files.hpp"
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
  for (auto _ : state) benchmark::DoNotOptimize(app.call("seen_players", {{"platform", "euw1"}}));
}
BENCHMARK(seen_players_over_2000_files)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
