// The performance refresh end to end against the fakes: the Riot requests
// of a cold run, the time to the final event with 100 cached games, and how
// steadily "perf-update" moves while the service answers one match per 50 ms.
#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "peers/fake_service_matches.hpp"
#include "peers/fake_service_performance.hpp"
#include "performance/refresh.hpp"
#include "support/performance_fixture.hpp"

using namespace tarnwick;
using namespace std::chrono_literals;

namespace {

// The one player that the settings, league entry, id pages and refresh all use.
const std::string kPuuid = "pu-06-a446d0a325c66c572b2db3e1274057a60cb78e39bef974332261396dffc0918487e01c";

// "perf-update" events with the time they were sent.
class TimedEvents final : public EventSink {
 public:
  struct Event {
    std::chrono::steady_clock::time_point at;
    std::uint64_t done;
    bool running;
  };
  // Ignores every other event name. Each "perf-update" payload is parsed, and its receipt time,
  // "done" and "running" are stored under the lock before waiters are woken. A payload without
  // those fields throws from at().
  void emit(std::string_view name, std::string payload) override {
    if (name != "perf-update") return;
    auto doc = boost::json::parse(payload);
    std::lock_guard lock(mutex_);
    events_.push_back({std::chrono::steady_clock::now(), doc.at("done").to_number<std::uint64_t>(),
                       doc.at("running").as_bool()});
    changed_.notify_all();
  }
  // Waits (bounded) for the event that ends a run.
  bool wait_final() {
    std::unique_lock lock(mutex_);
    // Returns true once the newest event has running false. It returns false if that has not
    // happened within 30 seconds.
    return changed_.wait_for(lock, 30s, [&] { return !events_.empty() && !events_.back().running; });
  }
  std::vector<Event> take() {
    std::lock_guard lock(mutex_);
    // Moves every stored event out and leaves the list empty, so the next run's events start
    // fresh.
    return std::exchange(events_, {});
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
};

// For example, n=1 gives EUW1_7100000001.
std::string match_id(int n) { return "EUW1_" + std::to_string(7100000000 + n); }

struct Ground {
  // Serves a GOLD solo entry, a solo id page of 100 ids, an empty flex page, the 100 matches and
  // an op.gg positions reply. It then builds a Performance on these ports and installs it in the
  // app state.
  explicit Ground(std::shared_ptr<Clock> clock, std::chrono::milliseconds pace = 0ms) {
    AppState& state = f.service.state();
    state.settings->change_in_memory([](Settings& s) {
      s.platform = "euw1";
      s.puuid = kPuuid;
    });
    test::serve_league_entries(f.service.service, "euw1", kPuuid,
                               "[" + test::league_entry("RANKED_SOLO_5x5", "GOLD", kPuuid) + "]");
    std::vector<std::string> ids;
    // Ids are listed newest first, from match 100 down to match 1.
    for (int n = 100; n >= 1; --n) ids.push_back(match_id(n));
    test::serve_ranked_ids(f.service.service, "europe", kPuuid, 420, ids);
    test::serve_ranked_ids(f.service.service, "europe", kPuuid, 440, {});
    for (int n = 1; n <= 100; ++n)
      test::serve_riot_match(f.service.service, "europe", match_id(n), 1733900000000 + n, pace * (101 - n));
    f.opgg.tool("lol_get_champion_analysis",
                test::opgg_positions_text(R"(Position("TOP", Stats(2.0, 100, 0.5)))"));
    performance = std::make_shared<Performance>(PerformancePorts{.matches = f.performance->matches(),
                                                                 .static_data = state.static_data,
                                                                 .opgg = state.opgg,
                                                                 .events = events,
                                                                 .clock = std::move(clock),
                                                                 .cache_dir = f.cache_dir(),
                                                                 .runtime = &f.service.app.runtime()});
    // Replacing the state's instance makes start_performance_refresh drive this Performance with
    // the TimedEvents sink.
    state.performance = performance;
  }
  bool refresh() {
    // Returns false if the command fails or no final event arrives within the wait.
    if (!f.call("start_performance_refresh")) return false;
    return events->wait_final();
  }
  std::size_t riot_requests() { return f.service.service.requests_to("/riot/").size(); }

  testing::PerformanceFixture f;
  std::shared_ptr<TimedEvents> events = std::make_shared<TimedEvents>();
  std::shared_ptr<Performance> performance;
};

void refresh_100_cached_games(benchmark::State& state) {
  Ground g(steady_clock_source());
  if (!g.refresh()) return state.SkipWithError("the cold refresh did not end");
  state.counters["cold_riot_requests"] = double(g.riot_requests());
  // Drops the cold run's events so the warm runs start with an empty list.
  g.events->take();
  const auto warm_before = g.riot_requests();
  for (auto _ : state) {
    // Past the id pages' minute, so each run asks for them again as the page would.
    g.f.service.clock->advance(61s);
    if (!g.refresh()) return state.SkipWithError("a refresh did not end");
    g.events->take();
  }
  state.counters["warm_riot_requests_per_run"] =
      double(g.riot_requests() - warm_before) / double(std::max<std::int64_t>(state.iterations(), 1));
  // Counts match requests beyond the 100 of the cold run. It stays 0 when warm runs fetch no match
  // again.
  state.counters["warm_match_requests"] =
      double(g.f.service.service.requests_to("/riot/europe/lol/match/v5/matches/EUW1_").size() - 100);
}
BENCHMARK(refresh_100_cached_games)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void progress_while_matches_arrive_every_50ms(benchmark::State& state) {
  for (auto _ : state) {
    // A new Ground on each iteration keeps every run cold and paced.
    Ground g(steady_clock_source(), 50ms);
    if (!g.refresh()) return state.SkipWithError("the refresh did not end");
    auto sent = g.events->take();
    double gap_ms = 0, gap_games = 0;
    // Finds the longest time between consecutive events, and the largest jump in "done" between
    // consecutive events while the run is still going.
    for (std::size_t i = 1; i < sent.size(); ++i) {
      gap_ms = std::max(gap_ms, std::chrono::duration<double, std::milli>(sent[i].at - sent[i - 1].at).count());
      // Subtracting as doubles keeps a drop in "done" from wrapping around as an unsigned value.
      if (sent[i].running) gap_games = std::max(gap_games, double(sent[i].done) - double(sent[i - 1].done));
    }
    state.counters["events"] = double(sent.size());
    state.counters["largest_gap_ms"] = gap_ms;
    state.counters["largest_gap_games"] = gap_games;
  }
}
BENCHMARK(progress_while_matches_arrive_every_50ms)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
