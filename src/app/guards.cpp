/*
 * Checks that the settings hold a puuid and returns it with the platform, both from one copy.
 */
#include "app/guards.hpp"

#include "app/settings/settings_store.hpp"
#include "app/state_parts.hpp"

namespace tarnwick {

Result<Identity> require_identity(const AppState& state) {
  auto s = settings_of(state)->copy();
  if (!s.puuid) return fail("Set your Riot ID in Settings first.");
  return Identity{s.platform, *s.puuid};
}

}  // namespace tarnwick
