#include "app/guards.hpp"

#include "app/app_state.hpp"

namespace tarnwick {

Result<Identity> require_identity(const AppState& state) {
  auto s = state.settings->copy();
  if (!s.puuid) return fail("Set your Riot ID in Settings first.");
  return Identity{s.platform, *s.puuid};
}

}  // namespace tarnwick
