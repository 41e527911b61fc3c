#pragma once
// The players met in the cached match records of one platform, for the
// page's name suggestions: no request, only the local match cache.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "matches/match_data.hpp"
#include "matches/match_index.hpp"
#include "core/riot/match_summary.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct SeenPlayer {
  std::string puuid;
  std::string gameName;  // of the Riot ID in the player's newest counted game
  std::string tagLine;
  std::uint32_t games = 0;
  std::int64_t lastPlayed = 0;  // `created` of that game
  std::int64_t lastChampionId = 0;

  friend bool operator==(const SeenPlayer&, const SeenPlayer&) = default;
};
BOOST_DESCRIBE_STRUCT(SeenPlayer, (), (puuid, gameName, tagLine, games, lastPlayed, lastChampionId))

// Gathers players from records one at a time, then answers them ordered by
// games (most first), then newest game, then puuid by bytes.
class SeenPlayersCollector {
 public:
  explicit SeenPlayersCollector(std::string platform) : platform_(std::move(platform)) {}
  // Counts the record when its id's part before the first "_", in ASCII
  // lower case, is the platform; participants without a puuid or without a
  // "Name#TAG" Riot ID (both parts non-empty) are skipped.
  void add(const MatchSummary& record);
  std::vector<SeenPlayer> take();

 private:
  std::string platform_;
  std::unordered_map<std::string, SeenPlayer> players_;  // by puuid
};

// thread: blocking pool (scans the whole match cache).
std::vector<SeenPlayer> collect_seen_players(MatchCacheIndex& matches, std::string platform);

// thread: runtime. "Unknown platform '{platform}'" without a regional route;
// the scan runs on the blocking pool.
Task<Result<std::vector<SeenPlayer>>> seen_players(std::shared_ptr<MatchData> data, std::string platform);

}  // namespace tarnwick
