#pragma once
// The progress page: the signed-in player's ranked games one row each, built
// afresh from the match cache on every call, and the job that pulls the 50
// ranked games before the oldest saved one into that cache ("older-update").
#include <boost/describe/class.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "matches/match_index.hpp"
#include "performance/job_progress.hpp"
#include "performance/performance.hpp"
#include "core/result.hpp"
#include "core/vexa/compare.hpp"

namespace tarnwick {

struct ProgressView {
  std::string puuid;
  std::vector<ProgressRow> rows;  // oldest first
  JobProgress older;
};
BOOST_DESCRIBE_STRUCT(ProgressView, (), (puuid, rows, older))

// thread: blocking pool (scans the whole match cache). The player's rows
// over every readable match summary in the cache.
std::vector<ProgressRow> scan_progress_rows(MatchCacheIndex& matches, const std::string& puuid);

// thread: runtime. The rows of `puuid` with the older-games job's record.
// Fails only when the scan cannot complete.
Task<Result<ProgressView>> progress_view(std::shared_ptr<Performance> performance, std::string puuid);

// thread: runtime. Up to `count` (at most 100) match ids of one queue that
// started before `end_time` (seconds since 1970, at least 0), newest first;
// answers are reused for 60 s. Errors: "Invalid id", "Unknown platform", or
// the pass-through's text.
Task<Result<std::vector<std::string>>> fetch_older_match_ids(std::shared_ptr<MatchData> matches, std::string platform,
                                                             std::string puuid, std::uint32_t count,
                                                             std::uint32_t queue, std::int64_t end_time);

// thread: any (the command runs it on the main thread). Starts the
// older-games job for the signed-in player unless one runs; answers the
// fresh record, or the running one untouched.
JobProgress start_load_older(const std::shared_ptr<Performance>& performance, const std::string& platform,
                             const std::string& puuid);

// thread: runtime. The job's task; started only by start_load_older. Every
// path, a throw included, ends with the record not running and one last
// "older-update".
Task<void> load_older_games(std::shared_ptr<Performance> performance, std::string platform, std::string puuid);

}  // namespace tarnwick
