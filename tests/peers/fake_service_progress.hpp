#pragma once
// Ranked games of two players on the fake service for the progress page and
// the compare view: the match fixture (both players) with one side swapped
// for a stranger, or in another queue, and the id pages of older games.
#include <cstdint>
#include <string>
#include <vector>

#include "peers/fake_service.hpp"

namespace tarnwick::test {

// The two players of tests/fixtures/riot/match.json (TOP against TOP).
inline const std::string kFixtureRed = "pu-06-a446d0a325c66c572b2db3e1274057a60cb78e39bef974332261396dffc0918487e01c";
inline const std::string kFixtureBlue = "pu-01-d3fd05dcb097488531f1c39483cd7f4e97bc44598cc29cb38365a85fd9b03e1669cf86";

struct MatchVariant {
  std::string without;  // a puuid replaced by a stranger's, so only the other player is in the game
  std::int64_t queue = 420;
};

// The fixture document under `id` and `created`, changed as `variant` says.
std::string riot_match_variant(const std::string& id, std::int64_t created, const MatchVariant& variant);

// Answers the older-games id page (start 0, count 50) of one queue before `end_time`.
void serve_older_ids(FakeService& service, const std::string& route, const std::string& puuid, int queue,
                     std::int64_t end_time, const std::vector<std::string>& ids,
                     Reply reply_template = Reply::json("[]"));

}  // namespace tarnwick::test
