#pragma once
// The player commands' state on a service fixture's hand-driven clock,
// installed as the application's own.
#include <memory>

#include "players/players.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::testing {

std::shared_ptr<Players> install_players(ServiceFixture& fixture);

}  // namespace tarnwick::testing
