/*
 * Finds the op.gg average to compare one game against. The position is normalized and the player's
 * tier is read from their league entries. The champion is then looked up in the patch's static
 * data, and the patch's shared average map is checked before op.gg is asked. Whatever op.gg
 * answers, including no average, is added to that map for the patch, so later calls for the same
 * key skip the request.
 */
#include "performance/game_bench.hpp"

#include "ddragon/static_data_loader.hpp"
#include "core/ranks/rank.hpp"
#include "performance/bench_cache.hpp"
#include "players/profile.hpp"

namespace tarnwick {

Task<Result<std::optional<GameBench>>> game_bench(std::shared_ptr<Performance> performance, std::string platform,
                                                  std::string puuid, std::int64_t champion_id, std::string position) {
  // Only the match record's own positions, exactly as it writes them.
  auto lane = normalize_role(position);
  // A position that normalize_role rejects ends here, before any request is made.
  if (!lane) co_return std::optional<GameBench>();
  auto entries = co_await league_entries_by_puuid(performance->cache(), std::move(platform), std::move(puuid));
  const auto rank = rank_comparison(entries ? std::span<const RankEntry>(*entries) : std::span<const RankEntry>());
  // Failed league entries count as no entries, so they also end here with no average.
  if (!rank.tier) co_return std::optional<GameBench>();
  const std::string tier = *rank.tier;

  auto loaded = co_await load_static_data(performance->static_data());
  if (!loaded) co_return fail(loaded.error());
  const SharedStaticData data = *loaded;
  auto champion = data->champions.find(std::to_string(champion_id));
  if (champion == data->champions.end()) co_return std::optional<GameBench>();

  const BenchMap map = co_await performance->benchmarks().entries(performance->runtime(), data->version);
  const std::string key = bench_key(champion->second.id, *lane, tier);
  if (auto cached = map.find(key); cached != map.end()) {
    const auto& hit = cached->second;
    // A stored empty entry means op.gg had no average this patch; it is answered as none without
    // asking again.
    if (!hit) co_return std::optional<GameBench>();
    co_return GameBench{tier, hit->kda, hit->games};
  }

  auto average = co_await fetch_opgg_benchmark(performance->opgg(), champion->second.id, *lane, tier);
  if (!average) co_return fail(average.error());
  std::optional<Bench> bench;
  if (const auto& found = *average; found) bench = Bench{tier, found->winRate, found->kda, found->games};
  // The empty optional is stored too, so a champion without an average is not fetched again for
  // this patch.
  BenchMap added{{key, bench}};
  co_await performance->benchmarks().add(performance->runtime(), data->version, std::move(added));
  if (!bench) co_return std::optional<GameBench>();
  co_return GameBench{tier, bench->kda, bench->games};
}

}  // namespace tarnwick
