#pragma once
// The settings' player for the services that treat the program's own player
// apart (history pages, a game's detail).
#include <memory>

#include "matches/history.hpp"

namespace tarnwick {

struct AppState;

// Reads the settings under their lock each time it is called; nothing when
// no puuid is set. Thread: any.
OwnPlayerSource own_player_of(std::shared_ptr<AppState> state);

}  // namespace tarnwick
