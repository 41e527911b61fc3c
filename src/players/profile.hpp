#pragma once
// Who a player is and where they stand in ranked play: the profile (account
// names, summoner level and icon, ranked entries, top mastery) and the ranked
// entries alone, all Riot data through the service's pass-through.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cache/cache.hpp"
#include "players/players.hpp"
#include "core/riot/league_account.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct MasteryEntry {
  std::int64_t championId = 0;
  std::int64_t level = 0;
  std::int64_t points = 0;
  std::int64_t lastPlayTime = 0;  // ms since 1970, as Riot gives it
};
BOOST_DESCRIBE_STRUCT(MasteryEntry, (), (championId, level, points, lastPlayTime))

struct Profile {
  std::string puuid;  // the account document's, not the argument
  std::string gameName;
  std::string tagLine;
  std::int64_t level = 0;
  std::int64_t iconId = 0;
  std::vector<RankEntry> ranks;
  std::vector<MasteryEntry> mastery;  // top five, Riot's order
  std::int64_t masteryScore = 0;
};
BOOST_DESCRIBE_STRUCT(Profile, (), (puuid, gameName, tagLine, level, iconId, ranks, mastery, masteryScore))

// thread: runtime. The platform is checked ("Unknown platform '{platform}'"),
// then the puuid ("Invalid id"); then account, summoner, league entries, top
// mastery and mastery score are asked for at once (fresh for 600, 300, 120,
// 3600 and 3600 s). An account failure wins over a summoner failure, which
// wins over a league failure; the mastery requests never fail the profile.
// For the settings' own player it hands a changed rank snapshot to the
// rank-history post without waiting for it.
Task<Result<Profile>> get_profile(std::shared_ptr<Players> players, std::string platform, std::string puuid);

// thread: runtime. The player's ranked entries, fresh for 600 s, for the
// ranks command and the performance jobs. `cache` outlives the task (it
// belongs to the application state). Errors: "Unknown platform '{platform}'",
// "Invalid id", or the pass-through's text unchanged.
Task<Result<std::vector<RankEntry>>> league_entries_by_puuid(Cache& cache, std::string platform, std::string puuid);

}  // namespace tarnwick
