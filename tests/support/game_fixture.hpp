#pragma once
// The ground for the game-screen tests: the fake service, Data Dragon and
// CommunityDragon behind the real set-up, the match data on the fixture's
// hand-driven clock, and static data of version 14.23.1 on offer.
#include <boost/json/value.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "matches/match_data.hpp"
#include "peers/fake_ddragon.hpp"
#include "peers/fake_service_games.hpp"
#include "core/riot/match_summary.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::testing {

inline constexpr const char* kGameVersion = "14.23.1";

class GameFixture {
 public:
  explicit GameFixture(const ServiceFixture::Prepare& prepare = {});

  test::FakeDataDragon ddragon;
  test::FakeCommunityDragon cdragon;
  ServiceFixture f;
  std::shared_ptr<MatchData> data;

  // The paired match read into its record and stored in the match cache.
  MatchSummary store_paired_match();
  // The answer of a command, parsed; a failure throws its text.
  boost::json::value call(const std::string& name, const boost::json::object& args);
  // Requests the fake service received below "/riot/".
  std::size_t riot_requests() const;
  std::filesystem::path static_dir() const;
};

}  // namespace tarnwick::testing
