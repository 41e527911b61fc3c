#pragma once
// The match cache: one file per match, "{match id}.json", directly in the
// matches folder. No lock guards the files: a file is replaced whole through
// a temporary beside it, and a reader treats anything it cannot decode as
// absent. All three are synchronous; thread: any but the main thread (file
// I/O), and list_cached_summaries only on the blocking pool (it reads the
// whole folder).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "riot/match_summary.hpp"

namespace tarnwick {

// A match file larger than this is not one of ours.
inline constexpr std::size_t kMaxMatchFileBytes = 8u << 20;

// The record stored under `id`, or nothing: an id that fails validate_id
// touches no file; a missing, unreadable or undecodable file is absent.
std::optional<MatchSummary> read_cached_summary(const std::filesystem::path& folder, std::string_view id);

// Writes the record under its own id. False when nothing was written (an
// invalid id, a record larger than kMaxMatchFileBytes, or the write failed);
// most callers ignore it.
bool store_match_summary(const std::filesystem::path& folder, const MatchSummary& summary);

// Every readable record directly in `folder`, in listing order: no sorting,
// no de-duplication, file names not compared with ids. Sub-folders, other
// non-regular entries, files above kMaxMatchFileBytes and files that do not
// decode are skipped; an unlistable folder gives an empty list.
std::vector<MatchSummary> list_cached_summaries(const std::filesystem::path& folder);

// The same scan, handing each record to `visit` instead of keeping them all.
void for_each_cached_summary(const std::filesystem::path& folder,
                             const std::function<void(MatchSummary&&)>& visit);

}  // namespace tarnwick
