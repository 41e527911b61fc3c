/*
 * Loads op.gg fixtures from disk and builds a service fixture whose Data Dragon and op.gg peers
 * are this fixture's fakes.
 */
#include "support/opgg_fixture.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarnwick::testing {

std::string opgg_fixture(const std::string& name) {
  std::ifstream in(std::string(TARNWICK_FIXTURES) + "/opgg/" + name, std::ios::binary);
  // A missing fixture throws with its name instead of giving empty text.
  if (!in) throw std::runtime_error("missing fixture opgg/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

OpggFixture::OpggFixture()
    : service(true, [this](test::FakeService&, Config& config) {
        ddragon.versions(R"(["14.23.1"])");
        ddragon.data_files("14.23.1");
        ddragon.data_file("14.23.1", "champion.json", test::Reply::json(opgg_fixture("champion.json")));
        ddragon.data_file("14.23.1", "item.json", test::Reply::json(opgg_fixture("item.json")));
        config.dataDragonBase = ddragon.base_url();
        config.opggMcpUrl = opgg.url();
      }) {}

}  // namespace tarnwick::testing
