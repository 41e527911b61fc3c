#pragma once
// The ground for the builds, lane-meta, tips and tier-list commands: the real
// set-up with the service, Data Dragon (a small champion and item table of
// tests/fixtures/opgg) and op.gg's MCP service all faked on loopback.
#include <string>

#include "peers/fake_ddragon.hpp"
#include "peers/fake_opgg.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::testing {

// The text of a fixture under tests/fixtures/opgg/.
std::string opgg_fixture(const std::string& name);

class OpggFixture {
 public:
  OpggFixture();

  test::FakeOpggMcp opgg;
  test::FakeDataDragon ddragon;
  ServiceFixture service;

  Reply call(const std::string& name, const boost::json::value& args = boost::json::object{}) {
    return service.app.call(name, args);
  }
};

}  // namespace tarnwick::testing
