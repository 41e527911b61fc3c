#pragma once
// The match cache: one file per match, "{match id}.json", directly in the
// matches folder. No lock guards the files: a file is replaced whole through
// a temporary beside it, and a reader treats anything it cannot decode as
// absent. The file functions are synchronous; thread: any but the main
// thread (file I/O), and list_cached_summaries only on the blocking pool (it
// reads the whole folder). The program writes records through
// MatchCacheIndex::store and scans through its records(); the functions
// here are the plain file forms those keep to.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/riot/match_summary.hpp"

namespace tarnwick {

// A match file larger than this is not one of ours.
inline constexpr std::size_t kMaxMatchFileBytes = 8u << 20;

// "{id}.json": the one file name of a match record.
std::string match_file_name(std::string_view id);

// The record stored under `id`, or nothing: an id that fails validate_id
// touches no file; a missing, unreadable or undecodable file is absent.
std::optional<MatchSummary> read_cached_summary(const std::filesystem::path& folder, std::string_view id);

// Writes the record under its own id. False when nothing was written (an
// invalid id, a record larger than kMaxMatchFileBytes, or the write failed);
// most callers ignore it.
bool store_match_summary(const std::filesystem::path& folder, const MatchSummary& summary);

// Every readable record directly in `folder`, in listing order: no sorting,
// no de-duplication, file names not compared with ids. Sub-folders, other
// non-regular entries, files above kMaxMatchFileBytes, files that do not
// decode and the temporaries of writes (fs::is_staged_temp_name) are
// skipped; an unlistable folder gives an empty list.
std::vector<MatchSummary> list_cached_summaries(const std::filesystem::path& folder);

}  // namespace tarnwick
