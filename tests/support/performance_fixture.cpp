/*
 * Sets up the Performance tests. Data Dragon either serves the opgg champion and item tables or
 * answers 503 for its versions. Match data is installed on the service fixture, and a Performance
 * is wired to the app's state but uses the fixture's clock and epoch_ms. wait_for_refresh counts
 * perf-update payloads with running false and waits for that count to pass the last one it saw.
 */
#include "support/performance_fixture.hpp"

#include <boost/json.hpp>

#include "support/match_fixture.hpp"
#include "support/opgg_fixture.hpp"

namespace tarnwick::testing {

PerformanceFixture::PerformanceFixture(bool ddragon_up)
    : service(true, [this, ddragon_up](test::FakeService&, Config& config) {
        if (ddragon_up) {
          ddragon.versions(R"(["14.23.1"])");
          ddragon.data_files("14.23.1");
          ddragon.data_file("14.23.1", "champion.json", test::Reply::json(opgg_fixture("champion.json")));
          ddragon.data_file("14.23.1", "item.json", test::Reply::json(opgg_fixture("item.json")));
        } else {
          // Versions answer 503 with an empty body, so no version can be loaded.
          ddragon.versions("", 503);
        }
        config.dataDragonBase = ddragon.base_url();
        config.opggMcpUrl = opgg.url();
      }) {
  AppState& state = service.state();
  auto matches = install_match_data(service);
  performance = std::make_shared<Performance>(PerformancePorts{.matches = matches,
                                                               .static_data = state.static_data,
                                                               .opgg = state.opgg,
                                                               .events = state.app.shell().events,
                                                               .clock = service.clock,
                                                               .cache_dir = service.app.data_folders().cache,
                                                               .runtime = &service.app.runtime(),
                                                               .epoch_ms = [this] { return epoch_ms.load(); }});
  state.performance = performance;
}

bool PerformanceFixture::wait_for_refresh() {
  const auto ended = [&] {
    std::size_t n = 0;
    // Counts every run that has ended so far, e.g. three payloads with running false give 3.
    for (const auto& e : perf_events()) n += boost::json::parse(e).at("running") == false;
    return n;
  };
  if (!wait_until([&] { return ended() > runs_ended_; })) return false;
  // Takes a fresh count instead of adding one: if two runs ended before the check, both are
  // counted, and the next call waits for a later run.
  runs_ended_ = ended();
  return true;
}

}  // namespace tarnwick::testing
