#pragma once
// The ground for the Performance screen: the real set-up with the service,
// Data Dragon (the small table of tests/fixtures/opgg, version 14.23.1) and
// op.gg faked on loopback; the match data and the performance state on the
// fixture's hand-driven clock, installed as the application's own.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "peers/fake_ddragon.hpp"
#include "peers/fake_opgg.hpp"
#include "performance/performance.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::testing {

class PerformanceFixture {
 public:
  // `ddragon_up` false: Data Dragon knows no version and nothing is cached.
  explicit PerformanceFixture(bool ddragon_up = true);

  test::FakeOpggMcp opgg;
  test::FakeDataDragon ddragon;
  ServiceFixture service;
  std::shared_ptr<Performance> performance;
  // The performance state's milliseconds since 1970.
  std::atomic<std::int64_t> epoch_ms{1734000000000};

  Reply call(const std::string& name, const boost::json::value& args = boost::json::object{}) {
    return service.app.call(name, args);
  }
  std::filesystem::path cache_dir() { return service.app.data_folders().cache; }
  // "perf-update" payloads so far, in order.
  std::vector<std::string> perf_events() { return service.events("perf-update"); }
  // Waits for the next run's last "perf-update" (the record stops running
  // before its last event is sent, so the record alone is not enough).
  bool wait_for_refresh();

 private:
  std::size_t runs_ended_ = 0;
};

}  // namespace tarnwick::testing
