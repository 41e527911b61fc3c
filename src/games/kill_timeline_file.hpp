#pragma once
// The reduced kill timeline of one game, kept in the match cache's
// "timelines" folder as "{match id}.json" so a finished game is asked of the
// service once. No lock guards the files: a file is replaced whole through a
// temporary beside it, and a reader treats anything it cannot decode as absent.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "matches/match_data.hpp"
#include "core/riot/kill_timeline.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

// The file of `match_id`, which must have passed validate_id. Thread-agnostic.
std::filesystem::path kill_timeline_path(const std::filesystem::path& matches_dir, std::string_view match_id);

// thread: runtime. A readable file of version 2 or more is answered with no
// request; otherwise Riot's timeline is asked for (no freshness window, so
// the large document is kept nowhere), reduced, and, once the game has
// ended, written to the file. Errors: "Invalid id", "Unknown platform",
// the pass-through's text (such as "NOT_FOUND"), "Could not read timeline
// data" (also for a document about another match; nothing is written).
Task<Result<KillTimeline>> load_kill_timeline(std::shared_ptr<MatchData> data, std::string platform,
                                              std::string match_id);

}  // namespace tarnwick
