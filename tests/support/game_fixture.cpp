/*
 * Builds the game-screen test ground: the prepare hook handed to ServiceFixture points the config
 * at the fake Data Dragon and CommunityDragon before running the caller's own prepare, which may
 * therefore override those bases. Afterwards match data is installed and Data Dragon offers only
 * kGameVersion, with its data files.
 */
#include "support/game_fixture.hpp"

#include <stdexcept>

#include "core/json/json.hpp"
#include "matches/match_files.hpp"
#include "support/match_fixture.hpp"

namespace tarnwick::testing {

GameFixture::GameFixture(const ServiceFixture::Prepare& prepare)
    : f(true, [this, prepare](test::FakeService& service, Config& config) {
        config.dataDragonBase = ddragon.base_url();
        config.communityDragonBase = cdragon.base_url();
        if (prepare) prepare(service, config);
      }) {
  data = install_match_data(f);
  ddragon.versions(std::string(R"([")") + kGameVersion + R"("])");
  ddragon.data_files(kGameVersion);
}

MatchSummary GameFixture::store_paired_match() {
  auto record = parse_match_summary(json::read_strict(test::core_fixture("match.json")).value()).value();
  if (!store_match_summary(data->matches_dir(), record)) throw std::runtime_error("could not store the match");
  return record;
}

boost::json::value GameFixture::call(const std::string& name, const boost::json::object& args) {
  auto reply = f.app.call(name, args);
  if (!reply) throw std::runtime_error(reply.error());
  return json::read_strict(*reply).value();
}

std::size_t GameFixture::riot_requests() const { return f.service.requests_to("/riot/").size(); }

std::filesystem::path GameFixture::static_dir() const {
  return f.app.data_folders().cache / "ddragon" / "data" / kGameVersion;
}

}  // namespace tarnwick::testing
