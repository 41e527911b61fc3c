/*
 * Builds the compare view from files alone: each player's ranked-id list is read and its ids are
 * looked up in the match cache on the blocking pool, and the summaries found feed compare_players
 * and compare_rows. Both players are first summarized with no role filter so default_role can pick
 * the role they share most; the chosen role and champion then filter the sides shown. The job's
 * progress snapshot goes along, so the page sees a running comparison even before any list exists.
 */
#include "performance/compare_view.hpp"

#include <utility>

#include "fs/files.hpp"
#include "core/json/json.hpp"
#include "matches/match_files.hpp"
#include "performance/ranked_ids.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace {

// The list as the comparison job wrote it: one JSON array of texts (nothing
// but white space after it); anything else counts as no list.
std::optional<std::vector<std::string>> read_ranked_ids(const std::filesystem::path& folder, const std::string& puuid) {
  // A missing or unreadable file gives none.
  auto text = fs::read_file(folder / ranked_ids_file_name(puuid));
  if (!text) return std::nullopt;
  auto value = json::read_strict(*text);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<std::string> ids;
  for (const auto& element : value->as_array()) {
    const auto* id = element.if_string();
    // One element that is not text rejects the whole list.
    if (!id) return std::nullopt;
    ids.emplace_back(id->data(), id->size());
  }
  return ids;
}

struct SavedGames {
  std::optional<std::vector<MatchSummary>> mine;
  std::optional<std::vector<MatchSummary>> theirs;
};

}  // namespace

std::optional<std::vector<MatchSummary>> load_saved_ranked_games(const std::filesystem::path& ranked_ids_dir,
                                                                 const std::filesystem::path& matches_dir,
                                                                 const std::string& puuid) {
  auto ids = read_ranked_ids(ranked_ids_dir, puuid);
  if (!ids) return std::nullopt;
  std::vector<MatchSummary> games;
  games.reserve(ids->size());
  // Ids with no cached summary are skipped, so the games can be fewer than the ids.
  for (const auto& id : *ids)
    if (auto summary = read_cached_summary(matches_dir, id)) games.push_back(std::move(*summary));
  return games;
}

std::string default_role(std::span<const RoleCount> mine, std::span<const RoleCount> theirs) {
  const RoleCount* best = nullptr;
  std::uint64_t best_min = 0, best_sum = 0;
  for (const auto& role : mine) {
    for (const auto& other : theirs) {
      if (other.key != role.key) continue;
      const std::uint64_t m = std::min(role.games, other.games), s = role.games + other.games;
      // Example: me {mid 10, top 3}, them {mid 2, top 5}: mid has smaller count 2 and sum 12, top
      // has 3 and 8, so top wins on the larger smaller count.
      const bool better = !best || m > best_min || (m == best_min && (s > best_sum || (s == best_sum && role.key < best->key)));
      if (better) best = &role, best_min = m, best_sum = s;
      // Only the first entry of theirs with this key is compared.
      break;
    }
  }
  if (best) return best->key;
  // With no shared role, my first role; with no roles of mine at all, the empty string.
  return mine.empty() ? std::string() : mine.front().key;
}

Task<CompareView> compare_view(std::shared_ptr<Performance> performance, std::string own_puuid, std::string puuid,
                               std::optional<std::string> role, std::int64_t champion) {
  CompareView view;
  // Taken before the files are read, so a job with no lists yet still shows its progress.
  view.job = performance->compare_job().snapshot();
  auto load = [ids = performance->ranked_ids_dir(), matches = performance->matches()->matches_dir(), own_puuid,
               puuid] {
    return SavedGames{load_saved_ranked_games(ids, matches, own_puuid), load_saved_ranked_games(ids, matches, puuid)};
  };
  SavedGames saved = co_await performance->runtime().run_blocking(std::move(load));
  // If either list is missing, the view goes out with loaded false and only the job snapshot.
  if (!saved.mine || !saved.theirs) co_return view;

  const auto& mine = *saved.mine;
  const auto& theirs = *saved.theirs;
  // An empty role and champion 0 give each side over all games, whose role counts feed
  // default_role.
  const CompareSide all_mine = compare_players(mine, own_puuid, "", 0);
  const CompareSide all_theirs = compare_players(theirs, puuid, "", 0);
  view.loaded = true;
  view.defaultRole = default_role(all_mine.roles, all_theirs.roles);
  // A role the caller gives, even an empty one meaning all roles, overrides the default.
  view.role = role.value_or(view.defaultRole);
  view.me = compare_players(mine, own_puuid, view.role, champion);
  view.them = compare_players(theirs, puuid, view.role, champion);
  // The rows cover every saved game, not only the chosen role or champion.
  view.meRows = compare_rows(mine, own_puuid);
  view.themRows = compare_rows(theirs, puuid);
  co_return view;
}

}  // namespace tarnwick
