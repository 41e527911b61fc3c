#pragma once
// One game of one player for the game screen: its match record, the
// player's performance index in it, and the names and icons of the Arena
// augments held in it.
#include <boost/describe/class.hpp>

#include <map>
#include <string>
#include <utility>

#include "games/game_sources.hpp"
#include "matches/match_index.hpp"
#include "core/riot/match_summary.hpp"
#include "runtime/task.hpp"
#include "core/static_data/game_assets.hpp"
#include "core/result.hpp"
#include "core/vexa/vexa_record.hpp"

namespace tarnwick {

struct GameView {
  MatchSummary summary;
  GameVexa gameVexa;
  std::map<std::string, Augment> augments;  // by augment id, only those of this game the table knows
};
BOOST_DESCRIBE_STRUCT(GameView, (), (summary, gameVexa, augments))

// {"summary", "gameVexa", "augments"}: the record as the match cache writes
// it, the index in its shared form (never null): the described form of the
// view. Thread-agnostic.
std::string game_view_json(const GameView& view);

// thread: blocking pool (it scans the whole match cache). The game scored
// against its opponents and the player's own cached games; never fails.
std::pair<MatchSummary, GameVexa> score_game_in_cache(MatchCacheIndex& matches, MatchSummary summary,
                                                      const std::string& puuid);

// thread: runtime. Errors: "Unknown platform '{platform}'" or the game
// loader's text. Augments never fail the call: without static data or the
// augment list the answer has none. A game without augments loads no
// static data at all.
Task<Result<GameView>> get_game(GameSources sources, std::string platform, std::string puuid, std::string match_id);

}  // namespace tarnwick
