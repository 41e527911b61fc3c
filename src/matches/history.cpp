/*
 * Builds one page of match history: fetches a page of match ids, loads their summaries
 * concurrently, and, only when the query is for the program's own player, merges in client games
 * from the local index. Before the merge it may start a client-history import, which
 * claim_client_import limits, so the index read afterwards can already hold those games. The index
 * is read on the blocking pool by indexed_games. The merged list is then sorted newest first.
 */
#include "matches/history.hpp"

#include <algorithm>
#include <unordered_set>

#include "lcu/lcu_link.hpp"
#include "matches/client_games_index.hpp"
#include "matches/match_fetch.hpp"
#include "matches/match_files.hpp"
#include "riot/platform.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace {

// Time and queue limits for index entries; an unset member means no limit on that side.
struct MergeWindow {
  std::optional<std::int64_t> lower;  // inclusive
  std::optional<std::int64_t> upper;  // exclusive
  std::optional<std::uint32_t> queue;
};

// The indexed client games inside the window that the page does not hold yet.
// thread: blocking pool.
std::vector<MatchSummary> indexed_games(const std::filesystem::path& client_games_dir,
                                        const std::filesystem::path& matches_dir, const std::string& puuid,
                                        const MergeWindow& window, std::unordered_set<std::string> taken) {
  std::vector<MatchSummary> out;
  for (const IndexEntry& entry : read_client_games_index(client_games_dir, puuid)) {
    if (window.lower && entry.created < *window.lower) continue;
    if (window.upper && entry.created >= *window.upper) continue;
    if (window.queue && entry.queue != static_cast<std::int64_t>(*window.queue)) continue;
    // `taken` is a by-value copy, so inserts here never reach the caller's set.
    if (taken.contains(entry.id)) continue;
    if (auto record = read_cached_summary(matches_dir, entry.id)) {
      // Both ids are marked, so neither a repeated index entry nor a record filed under a
      // different id is added twice.
      taken.insert(entry.id);
      taken.insert(record->id);
      out.push_back(std::move(*record));
    }
  }
  return out;
}

}  // namespace

Task<Result<HistoryPage>> get_history(std::shared_ptr<MatchData> data, HistoryQuery query) {
  if (!platform_region(query.platform)) co_return fail("Unknown platform '" + query.platform + "'");
  auto ids = co_await fetch_match_ids(data, query.platform, query.puuid, query.start, query.count, query.queue);
  if (!ids) co_return fail(ids.error());
  LoadedSummaries loaded = co_await fetch_match_summaries(data, query.platform, *ids);

  HistoryPage page;
  // For example, 20 asked and 13 returned marks the page done.
  page.done = ids->size() < query.count;
  page.nextStart = query.start + static_cast<std::uint32_t>(ids->size());
  page.matches = std::move(loaded.summaries);

  const std::optional<OwnPlayer> player = data->own_player();
  // Only the own player's pages get the import and the merge; any other puuid gets Riot's page
  // alone.
  if (player && player->puuid == query.puuid) {
    const std::shared_ptr<LcuLink>& lcu = data->lcu();
    auto connected = [&lcu] { return lcu && current_lcu_status(*lcu).connected; };
    if (data->claim_client_import(connected)) {
      // Its outcome does not matter here: the merge reads whatever index there is.
      ClientImportPorts ports = data->import_ports();
      co_await import_client_games(std::move(ports), *player);
    }

    MergeWindow window{.upper = query.before, .queue = query.queue};
    // While more pages remain, index games older than this page's oldest summary belong to a later
    // page. On a done page there is no lower bound, so every older indexed game joins it.
    if (!page.done && !page.matches.empty())
      window.lower = std::ranges::min_element(page.matches, {}, &MatchSummary::created)->created;
    // Seeded with the ids as well as the summaries' ids, so an id whose summary failed to load is
    // not filled in from the index.
    std::unordered_set<std::string> taken(ids->begin(), ids->end());
    for (const auto& m : page.matches) taken.insert(m.id);
    // Everything is captured by value, so the blocking task owns its inputs.
    auto merge = [client_dir = data->client_games_dir(), matches_dir = data->matches_dir(), puuid = query.puuid,
                  window, taken = std::move(taken)] {
      return indexed_games(client_dir, matches_dir, puuid, window, taken);
    };
    auto merged = co_await data->runtime().run_blocking(std::move(merge));
    for (auto& m : merged) page.matches.push_back(std::move(m));
    // Being stable, the sort keeps Riot's order ahead of merged games when creation times tie.
    std::ranges::stable_sort(page.matches, std::ranges::greater{}, &MatchSummary::created);
  }

  // The page fails only when nothing at all is shown, so merged games can carry a page whose
  // summaries all failed.
  if (page.matches.empty() && loaded.first_error) co_return fail(*loaded.first_error);
  co_return page;
}

}  // namespace tarnwick
