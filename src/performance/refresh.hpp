#pragma once
// The performance refresh: a player's 100 newest ranked games turned into a
// stored report, with "perf-update" progress while it runs.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "performance/perf_player.hpp"
#include "performance/performance.hpp"
#include "core/result.hpp"

namespace tarnwick {

// The sentence of a start refused while another player's refresh runs;
// `label` empty names the signed-in player.
std::string refresh_busy_text(const std::string& label);

// thread: runtime. Both ranked queues' newest 100 ids of a player, asked for
// together and merged (newest first, at most 100); the solo queue's failure
// speaks first.
Task<Result<std::vector<std::string>>> ranked_match_ids(std::shared_ptr<MatchData> matches, std::string platform,
                                                        std::string puuid);

// Thread-agnostic. Whether the refresh sends a progress event now: always
// for the last game, else once `now` is 300 ms past the last event (a clock
// reading before it counts as not past).
bool progress_due(Clock::time_point last_emit, Clock::time_point now, std::uint64_t done, std::uint64_t total);

// An answer now, or the task that gives it once the blocking pool has read
// what it needs.
template <class T>
using NowOrLater = std::variant<T, Task<T>>;

// thread: main (never waits on I/O). What the screen shows for `player`
// (puuid already chosen, label empty for the signed-in player): the live
// record while that player's refresh runs, else the stored report with
// busyOther telling whether another refresh runs. Answered at once when the
// stored report is known in memory; else a task reads it on the blocking
// pool, after the record's copy was taken.
NowOrLater<PerformanceState> performance_state_for(const std::shared_ptr<Performance>& performance,
                                                   const PerfPlayer& player);

// thread: main (never waits on I/O). Starts a refresh for `player` unless
// one runs: the same player's start answers its progress, another's is
// refused with refresh_busy_text. The test and the switch to running happen
// under one hold of the lock, so two quick starts run once. The new record
// carries the stored report when it is known in memory; else the refresh
// starts at once and the answer waits for the report read on the blocking
// pool, outside the lock, so the run's progress never waits on the read.
NowOrLater<Result<PerformanceState>> start_performance_refresh(const std::shared_ptr<Performance>& performance,
                                                               const PerfPlayer& player);

// thread: runtime. The refresh task; started only by
// start_performance_refresh. Every path, a throw included, ends with the
// record not running and one last event.
Task<void> run_performance_refresh(std::shared_ptr<Performance> performance, std::string platform,
                                   std::string puuid);

}  // namespace tarnwick
