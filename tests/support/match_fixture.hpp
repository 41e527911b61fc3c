#pragma once
// The match data on a service fixture's hand-driven clock, installed as the
// application's own, so commands see time only when the test moves it.
#include <memory>

#include "matches/match_data.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::testing {

std::shared_ptr<MatchData> install_match_data(ServiceFixture& fixture);

}  // namespace tarnwick::testing
