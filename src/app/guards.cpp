#include "app/guards.hpp"

#include "app/app_state.hpp"

namespace tarnwick {

Result<Identity> require_identity(const AppState& state) {
  return state.settings.with([](const Settings& s) -> Result<Identity> {
    if (!s.puuid) return fail("Set your Riot ID in Settings first.");
    return Identity{s.platform, *s.puuid};
  });
}

}  // namespace tarnwick
