/*
 * Assembles the game screen's view of one match. The summary comes from the shared game loader,
 * and scoring runs on the blocking pool because it walks every cached match. Augment names are
 * looked up only when some participant actually holds augments.
 */
#include "games/game_detail.hpp"

#include <cstdint>
#include <span>
#include <vector>

#include "core/json/describe.hpp"
#include "core/json/json.hpp"
#include "core/vexa/game_score.hpp"
#include "games/augment_table.hpp"
#include "games/game_summary.hpp"
#include "riot/platform.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

std::string game_view_json(const GameView& view) { return json::write(json::to_value(view)); }

std::pair<MatchSummary, GameVexa> score_game_in_cache(MatchCacheIndex& matches, MatchSummary summary,
                                                      const std::string& puuid) {
  // cached is held until this function returns, so the raw pointers collected in others stay valid
  // for the whole score_game_vexa call.
  const auto cached = matches.records();
  std::vector<const MatchSummary*> others;
  others.reserve(cached.size());
  for (const auto& record : cached) others.push_back(record.get());
  GameVexa vexa = score_game_vexa(summary, puuid, std::span<const MatchSummary* const>(others));
  return {std::move(summary), std::move(vexa)};
}

Task<Result<GameView>> get_game(GameSources sources, std::string platform, std::string puuid, std::string match_id) {
  if (!platform_region(platform)) co_return fail("Unknown platform '" + platform + "'");
  GameSources game_sources = sources;
  auto summary = co_await load_game_summary(std::move(game_sources), platform, puuid, match_id);
  if (!summary) co_return fail(summary.error());

  // The lambda owns its index handle, summary and puuid because it runs on another thread while
  // this coroutine is suspended.
  auto score = [matches = sources.matches->match_index(), summary = std::move(*summary), puuid]() mutable {
    return score_game_in_cache(*matches, std::move(summary), puuid);
  };
  auto [record, vexa] = co_await sources.matches->runtime().run_blocking(std::move(score));
  GameView view{std::move(record), std::move(vexa), {}};

  std::vector<std::int64_t> ids;
  // Every participant's augment ids are gathered, duplicates included; insert_or_assign below
  // collapses repeats into one entry.
  for (const Participant& p : view.summary.participants) ids.insert(ids.end(), p.augments.begin(), p.augments.end());
  if (ids.empty()) co_return view;  // no static data, no request

  if (auto table = co_await load_augment_table(sources.static_data)) {
    for (std::int64_t id : ids) {
      std::string key = std::to_string(id);
      // Ids the table does not know are left out of the view rather than failing the call.
      if (auto found = table->find(key); found != table->end()) view.augments.insert_or_assign(key, found->second);
    }
  }
  co_return view;
}

}  // namespace tarnwick
