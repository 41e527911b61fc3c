#pragma once
// Riot match data on the fake service: the trimmed match-v5 fixture under
// any id and creation time, and the fixture id page.
#include <cstdint>
#include <string>

#include "peers/fake_service.hpp"

namespace tarnwick::test {

// The text of a fixture under tests/fixtures/riot/.
std::string riot_fixture(const std::string& name);

// tests/fixtures/riot/match.json with metadata.matchId = id, and the game
// number and creation time to match.
std::string riot_match_document(const std::string& id, std::int64_t created);

// Answers the match-v5 request for `id` on the regional route `route`.
void serve_riot_match(FakeService& service, const std::string& route, const std::string& id, std::int64_t created,
                      std::chrono::milliseconds delay = {});

}  // namespace tarnwick::test
