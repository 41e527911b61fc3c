#pragma once
// What the game screens' services take from set-up: the match data (match
// cache, request cache, League-client link), the static-data store and the
// program's own player as the settings name it.
#include <memory>

#include "ddragon/static_data_store.hpp"
#include "matches/history.hpp"
#include "matches/match_data.hpp"

namespace tarnwick {

struct GameSources {
  std::shared_ptr<MatchData> matches;
  std::shared_ptr<StaticDataStore> static_data;
  OwnPlayerSource own;  // may be empty: then no game is the own player's
};

}  // namespace tarnwick
