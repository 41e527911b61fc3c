#pragma once
// The comparison job: both players' newest 100 ranked games (the signed-in
// player's first) written as ranked-id lists and loaded into the match
// cache, with "compare-update" progress while it runs.
#include <memory>
#include <string>

#include "performance/job_progress.hpp"
#include "performance/perf_player.hpp"
#include "performance/performance.hpp"
#include "core/result.hpp"

namespace tarnwick {

// Thread-agnostic. The checks of the player to compare with, in order:
// "Unknown platform '{platform}'", then validate_id's "Invalid id".
Result<void> check_compare_player(const PerfPlayer& player);

// The sentence of a start refused while a comparison with another player runs.
std::string compare_busy_text(const std::string& label);

// thread: any (the command runs it on the main thread). Starts the
// comparison of the signed-in player (`own_platform`, `own_puuid`) with
// `player` (already checked) unless one runs: the same puuid's start
// answers the running record, another's is refused with compare_busy_text.
Result<JobProgress> start_compare(const std::shared_ptr<Performance>& performance, const std::string& own_platform,
                                  const std::string& own_puuid, const PerfPlayer& player);

// thread: runtime. The job's task; started only by start_compare. Every
// path, a throw included, ends with the record not running and one last
// "compare-update".
Task<void> run_compare_job(std::shared_ptr<Performance> performance, std::string own_platform, std::string own_puuid,
                           std::string platform, std::string puuid);

}  // namespace tarnwick
