#pragma once
// Game-screen documents for the fakes: the core tests' match and timeline
// pair (EUW1_7123456789, ten players) on the fake service, and Data Dragon
// champion documents and CommunityDragon augment lists.
#include <string>

#include "peers/fake_ddragon.hpp"
#include "peers/fake_service.hpp"

namespace tarnwick::test {

inline constexpr const char* kPairedMatchId = "EUW1_7123456789";

// The text of a fixture under core/tests/fixtures/.
std::string core_fixture(const std::string& name);

// Answers match-v5 and its timeline for kPairedMatchId on "europe".
void serve_paired_match(FakeService& service);
void serve_paired_timeline(FakeService& service, Reply reply);

// A Data Dragon champion document for `key` with `spells` abilities named
// "{key} 1".. and images "{key}1.png"..; a passive named "{key} passive".
std::string champion_document(const std::string& key, int spells, bool passive = true);
void serve_champion(FakeDataDragon& ddragon, const std::string& version, const std::string& key, Reply reply);

}  // namespace tarnwick::test
