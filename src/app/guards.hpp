#pragma once
// Checks that many commands share.
#include <string>
#include <utility>

#include "core/result.hpp"

namespace tarnwick {

struct AppState;

struct Identity {
  std::string platform;
  std::string puuid;
};

// The signed-in player's platform and puuid, or
// "Set your Riot ID in Settings first." when no puuid is set.
Result<Identity> require_identity(const AppState& state);

}  // namespace tarnwick
