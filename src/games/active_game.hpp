#pragma once
// The game a player is in right now, from Riot's spectator API through the
// service, reduced to what the live-game view shows.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "matches/match_data.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct ActivePlayer {
  std::string puuid;
  std::string riotId;  // "Name#TAG"
  std::int64_t teamId = 0;
  std::int64_t championId = 0;
  std::array<std::int64_t, 2> spells{};  // summoner spells
  std::int64_t keystone = 0;
  std::int64_t subStyle = 0;  // the secondary rune tree

  friend bool operator==(const ActivePlayer&, const ActivePlayer&) = default;
};
BOOST_DESCRIBE_STRUCT(ActivePlayer, (), (puuid, riotId, teamId, championId, spells, keystone, subStyle))

struct ActiveGame {
  std::int64_t queueId = 0;
  std::int64_t gameStart = 0;  // ms since 1970, as Riot gives it
  std::vector<ActivePlayer> participants;
  std::vector<std::int64_t> bans;  // champion ids above 0, in order

  friend bool operator==(const ActiveGame&, const ActiveGame&) = default;
};
BOOST_DESCRIBE_STRUCT(ActiveGame, (), (queueId, gameStart, participants, bans))

// Never fails: a missing or mistyped member gives "", 0 or an empty list.
// Thread-agnostic.
ActiveGame read_active_game(const boost::json::value& document);

// thread: runtime. Errors: "Unknown platform '{platform}'", "Invalid id",
// or the pass-through's text ("NOT_FOUND": not in a game now). An answer is
// reused for 60 s from memory and never stored on disk.
Task<Result<ActiveGame>> get_active_game(std::shared_ptr<MatchData> data, std::string platform, std::string puuid);

}  // namespace tarnwick
