/*
 * Replaces the app's match data with one on the fixture's cache and runtime. The client-games
 * folder is read from the match data being replaced.
 */
#include "support/match_fixture.hpp"

namespace tarnwick::testing {

std::shared_ptr<MatchData> install_match_data(ServiceFixture& fixture) {
  AppState& state = fixture.state();
  auto data = std::make_shared<MatchData>(MatchDataOptions{
      fixture.cache, state.matches->client_games_dir(), state.lcu, &fixture.app.runtime(), state.settings});
  state.matches = data;
  return data;
}

}  // namespace tarnwick::testing
