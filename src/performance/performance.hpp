#pragma once
// The Performance screen's one state object: the refresh's progress record
// (one refresh at a time, for any player) behind its own lock, the records
// of the older-games and comparison jobs behind theirs, and what the
// refresh and the benchmark command need: the match data, the static data,
// the op.gg client and its averages per patch, the page's events, the clock of the progress throttle
// and the cache folder that holds "performance", "benchmarks" and
// "ranked_ids".
#include <boost/describe/class.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cache/clock.hpp"
#include "channel/event_sink.hpp"
#include "channel/event_table.hpp"
#include "ddragon/static_data_store.hpp"
#include "matches/match_data.hpp"
#include "opgg/mcp_client.hpp"
#include "performance/bench_store.hpp"
#include "performance/job_progress.hpp"
#include "performance/stored_reports.hpp"
#include "core/report/report_record.hpp"
#include "runtime/guarded.hpp"
#include "runtime/task.hpp"

namespace tarnwick {

// The refresh's progress as the page reads it ("perf-update" and both
// commands); keys in member order. The stored record keeps busyOther false.
struct PerformanceState {
  bool running = false;
  std::uint64_t done = 0;
  std::uint64_t total = 0;
  std::optional<Report> report;
  std::optional<std::string> error;
  std::string puuid;
  std::string label;
  bool busyOther = false;
};
BOOST_DESCRIBE_STRUCT(PerformanceState, (), (running, done, total, report, error, puuid, label, busyOther))

// Thread-agnostic. The compact JSON of the record.
std::string serialize_performance_state(const PerformanceState& state);

struct PerformancePorts {
  std::shared_ptr<MatchData> matches;  // ids, matches and the request cache
  std::shared_ptr<StaticDataStore> static_data;
  std::shared_ptr<OpggClient> opgg;
  std::shared_ptr<EventSink> events;  // "perf-update"
  std::shared_ptr<Clock> clock;       // the progress throttle
  std::filesystem::path cache_dir;
  Runtime* runtime = nullptr;  // runs the refresh
  // Milliseconds since 1970 (the older-games job's first end time); empty: the system clock.
  std::function<std::int64_t()> epoch_ms;
};

class Performance {
 public:
  explicit Performance(PerformancePorts ports)
      : ports_(std::move(ports)),
        benches_(std::make_shared<BenchStore>(ports_.cache_dir / "benchmarks")),
        stored_reports_(reports_dir()),
        older_job_(ports_.events, std::string(page_event::older_update.name)),
        compare_job_(ports_.events, std::string(page_event::compare_update.name)) {}

  const std::shared_ptr<MatchData>& matches() const { return ports_.matches; }
  Cache& cache() const { return ports_.matches->cache(); }
  StaticDataStore& static_data() const { return *ports_.static_data; }
  OpggClient& opgg() const { return *ports_.opgg; }
  Clock& clock() const { return *ports_.clock; }
  Runtime& runtime() const { return *ports_.runtime; }
  std::filesystem::path reports_dir() const { return ports_.cache_dir / "performance"; }
  // The op.gg averages of the current patch, shared by the refresh and get_game_bench.
  BenchStore& benchmarks() const { return *benches_; }
  std::filesystem::path ranked_ids_dir() const { return ports_.cache_dir / "ranked_ids"; }
  // thread: any.
  std::int64_t epoch_ms() const;

  // The stored reports the two state commands answer from (own lock).
  StoredReports& stored_reports() { return stored_reports_; }

  // The older-games job and the comparison job, each with its own lock; the
  // refresh's record below never looks at them.
  JobState& older_job() { return older_job_; }
  JobState& compare_job() { return compare_job_; }

  // thread: any. A copy of the record, taken under its lock.
  PerformanceState snapshot() const { return state_.copy(); }
  // thread: any. Runs `change` on the record under its lock (never across a
  // wait) and answers the record after it.
  template <class F>
  PerformanceState update(F&& change) {
    return state_.with([&](PerformanceState& s) {
      change(s);
      return s;
    });
  }
  // thread: any. Sends `state` as "perf-update"; a failed delivery is dropped.
  void emit(const PerformanceState& state) const;

 private:
  PerformancePorts ports_;
  std::shared_ptr<BenchStore> benches_;
  StoredReports stored_reports_;
  Guarded<PerformanceState> state_;
  JobState older_job_;
  JobState compare_job_;
};

}  // namespace tarnwick
