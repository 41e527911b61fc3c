/*
 * Builds name suggestions from the cached match records of one platform. SeenPlayersCollector
 * merges each accepted record into a map keyed by puuid. For each player it counts games and keeps
 * the Riot ID and champion of the newest game. take then moves the entries out into a sorted
 * vector and empties the map. collect_seen_players feeds the whole match index through one
 * collector, and seen_players checks the platform before running that scan on the runtime's
 * blocking pool.
 */
#include "matches/seen_players.hpp"

#include <algorithm>
#include <limits>

#include "riot/platform.hpp"
#include "core/text/unicode.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

void SeenPlayersCollector::add(const MatchSummary& record) {
  const std::string_view id = record.id;
  // For an id such as "EUW1_123" the prefix "EUW1" becomes "euw1", and an id without "_" is
  // compared whole; platform_ itself is not lowered, so only a lower-case platform can match.
  if (text::ascii_lower(id.substr(0, id.find('_'))) != platform_) return;
  for (const Participant& p : record.participants) {
    const std::string_view riot_id = p.riotId;
    const auto hash = riot_id.find('#');
    if (hash == std::string_view::npos || hash == 0 || hash + 1 == riot_id.size()) continue;
    if (p.puuid.empty()) continue;
    auto [it, fresh] = players_.try_emplace(p.puuid);
    SeenPlayer& seen = it->second;
    if (fresh) {
      seen.puuid = p.puuid;
      // Starting at the smallest int64 lets the first accepted record's created time win below,
      // even when it is 0 or negative.
      seen.lastPlayed = std::numeric_limits<std::int64_t>::min();
    }
    // Every accepted record adds a game, including older ones that leave the stored name
    // unchanged.
    ++seen.games;
    // Strictly newer only: on equal times the first record met keeps the name.
    if (record.created > seen.lastPlayed) {
      seen.lastPlayed = record.created;
      seen.gameName = riot_id.substr(0, hash);
      seen.tagLine = riot_id.substr(hash + 1);
      seen.lastChampionId = p.championId;
    }
  }
}

std::vector<SeenPlayer> SeenPlayersCollector::take() {
  std::vector<SeenPlayer> out;
  out.reserve(players_.size());
  for (auto& [puuid, seen] : players_) out.push_back(std::move(seen));
  // The map is emptied after the move, so a second take returns an empty vector.
  players_.clear();
  std::ranges::sort(out, [](const SeenPlayer& a, const SeenPlayer& b) {
    if (a.games != b.games) return a.games > b.games;
    if (a.lastPlayed != b.lastPlayed) return a.lastPlayed > b.lastPlayed;
    return a.puuid < b.puuid;
  });
  return out;
}

std::vector<SeenPlayer> collect_seen_players(MatchCacheIndex& matches, std::string platform) {
  SeenPlayersCollector collector(std::move(platform));
  for (const auto& record : matches.records()) collector.add(*record);
  return collector.take();
}

}  // namespace tarnwick

namespace tarnwick {

Task<Result<std::vector<SeenPlayer>>> seen_players(std::shared_ptr<MatchData> data, std::string platform) {
  if (!platform_region(platform)) co_return fail("Unknown platform '" + platform + "'");
  auto scan = [matches = data->match_index(), platform] { return collect_seen_players(*matches, platform); };
  co_return co_await data->runtime().run_blocking(std::move(scan));
}

}  // namespace tarnwick
