#pragma once
// The compare view: the signed-in player beside another, over the games of
// both players' ranked-id lists that the match cache holds, in one role
// (and optionally one champion), with both players' per-game rows.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "performance/job_progress.hpp"
#include "performance/performance.hpp"
#include "core/result.hpp"
#include "core/vexa/compare.hpp"

namespace tarnwick {

struct CompareView {
  bool loaded = false;  // both ranked-id lists were there
  std::string role;     // empty: all roles
  std::string defaultRole;
  std::optional<CompareSide> me;
  std::optional<CompareSide> them;
  std::vector<ProgressRow> meRows;
  std::vector<ProgressRow> themRows;
  JobProgress job;
};
BOOST_DESCRIBE_STRUCT(CompareView, (), (loaded, role, defaultRole, me, them, meRows, themRows, job))

// thread: any but the main thread (file I/O). The summaries the match cache
// holds for the ids of `puuid`'s ranked-id list, in list order, partial
// records included; none when the list is missing or is not one JSON array
// of texts. Ids the cache lacks are skipped.
std::optional<std::vector<MatchSummary>> load_saved_ranked_games(const std::filesystem::path& ranked_ids_dir,
                                                                 const std::filesystem::path& matches_dir,
                                                                 const std::string& puuid);

// Thread-agnostic. The role both players played most: the largest smaller
// count of a role both hold, then the larger sum, then the key first in byte
// order; with no shared role, my first role; with none, "".
std::string default_role(std::span<const RoleCount> mine, std::span<const RoleCount> theirs);

// thread: runtime. The view of the signed-in player (`own_puuid`) beside
// `puuid` (already checked); `role` none asks for the default role.
Task<CompareView> compare_view(std::shared_ptr<Performance> performance, std::string own_puuid, std::string puuid,
                               std::optional<std::string> role, std::int64_t champion);

}  // namespace tarnwick
