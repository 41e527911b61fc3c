#pragma once
// The League client's own document of one game, turned into a partial match
// record (full false): the client knows fewer figures than Riot's match API,
// so the missing ones are 0 and the positions are empty.
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/riot/match_summary.hpp"

namespace tarnwick {

// Nothing when the document lacks the "participants" and
// "participantIdentities" arrays or the player is not among the
// participants. The participant whose client id equals `client_puuid` is
// filed under `puuid`, the id Riot knows the player by. Thread-agnostic.
std::optional<MatchSummary> convert_client_game(const boost::json::value& document, std::string_view id,
                                                std::string_view client_puuid, std::string_view puuid);

// One element of the client's "teams".
TeamObjectives convert_client_team(const boost::json::value& team);

// "playerAugment1" to "playerAugment6" of a participant's stats, the values above 0.
std::vector<std::int64_t> read_client_augments(const boost::json::value* stats);

}  // namespace tarnwick
