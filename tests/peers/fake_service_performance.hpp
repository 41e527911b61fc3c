#pragma once
// The Performance screen's documents on the fake service: a player's ranked
// entries and ranked id pages for the Riot pass-through, and the service's
// own rank-history and compare endpoints.
#include <string>
#include <vector>

#include "peers/fake_service.hpp"

namespace tarnwick::test {

// One "RANKED_SOLO_5x5" or "RANKED_FLEX_SR" entry as Riot's league-v4 lists it.
std::string league_entry(const std::string& queue, const std::string& tier, const std::string& puuid);

// Answers the ranked-entries request of `puuid` on `platform` with `entries` (a JSON array).
void serve_league_entries(FakeService& service, const std::string& platform, const std::string& puuid,
                          const std::string& entries);

// Answers the id page (start 0, count 100) of one queue on `route`.
void serve_ranked_ids(FakeService& service, const std::string& route, const std::string& puuid, int queue,
                      const std::vector<std::string>& ids, Reply reply_template = Reply::json("[]"));

// op.gg's champion-analysis tool text (its class notation) listing the
// given positions, each written as `Position("TOP", Stats(kda, play, win_rate))`.
std::string opgg_positions_text(const std::string& positions);

// GET "/rank-history", GET "/compare/friends", GET and PUT "/compare/opt-in",
// each answering a small JSON object that names the route.
void serve_compare_routes(FakeService& service);

}  // namespace tarnwick::test
