#pragma once
// A player's match-id pages and single matches from Riot's match API, always
// through the service's pass-through; matches are served from the match
// cache when a suitable record is there and stored there when fetched.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "matches/match_data.hpp"
#include "core/riot/match_summary.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

inline constexpr std::uint32_t kMaxIdsPerPage = 100;

// thread: runtime. One page of `puuid`'s match ids, newest first: at most
// 100 are asked for, an answer is reused for 60 s, and only the string
// elements of Riot's array count (anything but an array is an empty page).
// Errors: "Invalid id", "Unknown platform", or the pass-through's text.
Task<Result<std::vector<std::string>>> fetch_match_ids(std::shared_ptr<MatchData> data, std::string platform,
                                                       std::string puuid, std::uint32_t start, std::uint32_t count,
                                                       std::optional<std::uint32_t> queue);

// thread: runtime. One match: the cached record when there is one (and it
// is full, when `full_required`), else Riot's document read into a record
// and stored. Concurrent calls for one uncached match share one request.
// Errors: "Invalid id", "Unknown platform" (only when nothing usable is
// cached), the pass-through's text, or "Could not read match data" (also for
// a document about another match than the one asked for, which is not stored).
Task<Result<MatchSummary>> fetch_match_summary(std::shared_ptr<MatchData> data, std::string platform,
                                               std::string id, bool full_required);

// thread: runtime. Riot's document for `id` on the regional `route`, read
// into a record and stored, whatever the match cache holds; concurrent calls
// for one match share one request. Errors: the pass-through's text, or
// "Could not read match data" (also for a document about another match,
// which is not stored).
Task<Result<MatchSummary>> fetch_riot_match(std::shared_ptr<MatchData> data, std::string route, std::string id);

struct LoadedSummaries {
  std::vector<MatchSummary> summaries;     // of the ids that loaded, in the ids' order
  std::optional<std::string> first_error;  // of the earliest id, in list order, that failed
};

// thread: runtime. The first 100 ids fetched concurrently (a partial record
// will do); the answer depends only on the ids' order.
Task<LoadedSummaries> fetch_match_summaries(std::shared_ptr<MatchData> data, std::string platform,
                                            std::vector<std::string> ids);

}  // namespace tarnwick
