/*
 * Replaces the app's player state with one on the fixture's cache and runtime; its own player
 * comes from the app's settings.
 */
#include "support/players_fixture.hpp"

namespace tarnwick::testing {

std::shared_ptr<Players> install_players(ServiceFixture& fixture) {
  auto players = std::make_shared<Players>(PlayersPorts{
      .cache = fixture.cache, .runtime = &fixture.app.runtime(), .own_player = fixture.state().settings});
  fixture.state().players = players;
  return players;
}

}  // namespace tarnwick::testing
