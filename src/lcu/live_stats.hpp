#pragma once
// The running game's own data (the Live Client Data API), reduced to what
// the page's live view shows. Nothing is kept between calls.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcu/lcu_link.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct LivePlayer {
  std::string riotId;
  std::string championKey;
  std::int64_t teamId = 100;
  std::int64_t level = 0;
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;
  std::int64_t cs = 0;
  double wardScore = 0;
  std::array<std::int64_t, 7> items{};  // by inventory slot, 0 when empty
  std::string position;

  friend bool operator==(const LivePlayer&, const LivePlayer&) = default;
};
BOOST_DESCRIBE_STRUCT(LivePlayer, (),
                      (riotId, championKey, teamId, level, kills, deaths, assists, cs, wardScore, items, position))

struct LiveStats {
  double gameTime = 0;
  std::string gameMode;
  std::string myRiotId;
  double myGold = 0;
  std::int64_t myKeystone = 0;
  std::vector<LivePlayer> players;

  friend bool operator==(const LiveStats&, const LiveStats&) = default;
};
BOOST_DESCRIBE_STRUCT(LiveStats, (), (gameTime, gameMode, myRiotId, myGold, myKeystone, players))

inline constexpr std::string_view kGameNotRunning = "Game not running";
inline constexpr std::string_view kGameDataNotReady = "Game data not ready";

// Never fails: missing or mistyped values take their defaults.
LiveStats parse_live_stats(const boost::json::value& all_game_data);

// thread: runtime. GET {base}/liveclientdata/allgamedata with the
// League-client HTTP client (its root, 2 s), without authorization. "Game not
// running" when no answer comes; "Game data not ready" when the body is not
// JSON or the game answers an error status (it does so while it loads).
Task<Result<LiveStats>> get_live_stats(const LcuLink& link, std::string base_url);

}  // namespace tarnwick
