// A profile view served from the request cache's memory map: five documents
// read, the profile assembled and written, through the dispatcher.
#include <benchmark/benchmark.h>

#include "app/app_state.hpp"
#include "peers/fake_service_players.hpp"
#include "support/players_fixture.hpp"

using namespace tarnwick;

namespace {

void warm_profile(benchmark::State& state) {
  testing::ServiceFixture f;
  testing::install_players(f);  // on the fixture's clock, which stands still: every answer stays fresh
  test::serve_riot_profile(f.service, "euw1", "europe", test::kProfileFixturePuuid);
  const boost::json::object args{{"platform", "euw1"}, {"puuid", test::kProfileFixturePuuid}};
  if (!f.app.call("get_profile", args)) {
    state.SkipWithError("the first view did not load");
    return;
  }
  const std::size_t requests = f.service.requests_to("/riot/").size();
  for (auto _ : state) benchmark::DoNotOptimize(f.app.call("get_profile", args));
  if (f.service.requests_to("/riot/").size() != requests) state.SkipWithError("a view went to the service");
}
BENCHMARK(warm_profile)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
