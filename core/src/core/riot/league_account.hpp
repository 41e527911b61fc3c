#pragma once
// Readers of the ranked-entry and account documents, and the two one-key
// accessors the timeline and active-game readers share.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace tarnwick {

// One ranked queue entry of a player.
struct RankEntry {
  std::string queue;     // "RANKED_SOLO_5x5", "RANKED_FLEX_SR", ...
  std::string tier;      // as Riot sends it, e.g. "GOLD"
  std::string division;  // "I" to "IV"
  std::int64_t lp = 0;
  std::int64_t wins = 0;
  std::int64_t losses = 0;

  friend bool operator==(const RankEntry&, const RankEntry&) = default;
};
BOOST_DESCRIBE_STRUCT(RankEntry, (), (queue, tier, division, lp, wins, losses))

// A Riot account.
struct PlayerRef {
  std::string puuid;
  std::string gameName;
  std::string tagLine;

  friend bool operator==(const PlayerRef&, const PlayerRef&) = default;
};
BOOST_DESCRIBE_STRUCT(PlayerRef, (), (puuid, gameName, tagLine))

// One entry per element when the document is an array; otherwise none.
std::vector<RankEntry> parse_league_entries(const boost::json::value& document);

// "Bad account response" unless the document is an object with a text "puuid".
Result<PlayerRef> parse_account(const boost::json::value& document);

// One key of an object by the integer rule; 0 when `value` is no object or
// lacks the key.
std::int64_t json_i64(const boost::json::value& value, std::string_view key);

// One key of an object by the text rule; empty when `value` is no object or
// lacks the key.
std::string json_string(const boost::json::value& value, std::string_view key);

}  // namespace tarnwick
