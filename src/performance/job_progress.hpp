#pragma once
// The progress record of the two jobs that load games for the Performance
// screen (older games, comparison), and the one state that holds it per job.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "channel/event_sink.hpp"
#include "runtime/guarded.hpp"

namespace tarnwick {

// Keys in member order. `added` and `exhausted` belong to the older-games
// job, `puuid` and `label` (the other player) to the comparison.
struct JobProgress {
  bool running = false;
  std::uint64_t done = 0;
  std::uint64_t total = 0;
  std::optional<std::string> error;
  std::uint64_t added = 0;
  bool exhausted = false;
  std::string puuid;
  std::string label;

  friend bool operator==(const JobProgress&, const JobProgress&) = default;
};
BOOST_DESCRIBE_STRUCT(JobProgress, (), (running, done, total, error, added, exhausted, puuid, label))

// Thread-agnostic. The compact JSON of the record.
std::string serialize_job_progress(const JobProgress& progress);

// One job's record behind its own lock: absent until the job first starts,
// then kept (finished or not) until the next start replaces it. Every
// member is thread: any; the lock is held for one copy or one change only,
// and no event is sent while it is held.
class JobState {
 public:
  JobState(std::shared_ptr<EventSink> events, std::string event_name)
      : events_(std::move(events)), event_name_(std::move(event_name)) {}

  // A copy of the record; the empty record while none was ever started.
  JobProgress snapshot() const {
    return state_.with([](const std::optional<JobProgress>& s) { return s.value_or(JobProgress{}); });
  }

  struct Start {
    bool started = false;
    JobProgress record;  // the fresh record, or the running one left alone
  };
  // Starts a run unless one is running, in one hold of the lock, so two
  // quick starts cannot both start: when none runs, the record becomes
  // `fresh` with `running` true.
  Start try_start(JobProgress fresh) {
    return state_.with([&](std::optional<JobProgress>& s) {
      if (s && s->running) return Start{false, *s};
      fresh.running = true;
      s = std::move(fresh);
      return Start{true, *s};
    });
  }

  // Changes the record under its lock (the empty record first when absent),
  // then sends the copy as the job's event once the lock is released.
  template <class F>
  JobProgress publish(F&& change) {
    JobProgress copy = state_.with([&](std::optional<JobProgress>& s) {
      if (!s) s.emplace();
      change(*s);
      return *s;
    });
    emit(copy);
    return copy;
  }

 private:
  void emit(const JobProgress& progress) const;

  std::shared_ptr<EventSink> events_;
  std::string event_name_;
  Guarded<std::optional<JobProgress>> state_;
};

}  // namespace tarnwick
