#pragma once
// What the game screens' services take from set-up: the match data (match
// cache, request cache, League-client link, the program's own player as the
// settings name it) and the static-data store.
#include <memory>

#include "ddragon/static_data_store.hpp"
#include "matches/match_data.hpp"

namespace tarnwick {

struct GameSources {
  std::shared_ptr<MatchData> matches;
  std::shared_ptr<StaticDataStore> static_data;
};

}  // namespace tarnwick
