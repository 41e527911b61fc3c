#pragma once
// The compact match record every statistic reads (never Riot's raw document),
// and the reader that builds it from a match-v5 document.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// One player's line of a match.
struct Participant {
  std::string puuid;
  std::string riotId;  // "Name#TAG", or the name alone when there is no tag
  std::int64_t championId = 0;
  std::int64_t teamId = 0;  // 100 or 200
  bool win = false;
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;
  std::int64_t cs = 0;
  std::int64_t gold = 0;
  std::int64_t damage = 0;  // to champions
  std::int64_t vision = 0;
  std::int64_t level = 0;
  std::string position;  // "TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY" or empty
  std::array<std::int64_t, 7> items{};  // 0 for an empty slot
  std::array<std::int64_t, 2> spells{};
  std::int64_t keystone = 0;
  std::int64_t subStyle = 0;
  std::int64_t damageTaken = 0;
  std::int64_t wardsPlaced = 0;
  std::int64_t wardsKilled = 0;
  std::int64_t controlWards = 0;
  bool firstBlood = false;
  std::int64_t soloKills = 0;
  std::int64_t earlyTakedowns = 0;
  std::int64_t timeDead = 0;  // seconds
  std::int64_t objectiveTakedowns = 0;
  std::int64_t turretTakedowns = 0;
  std::int64_t damageObjectives = 0;
  std::int64_t allyHealShield = 0;
  std::int64_t controlWardsBought = 0;
  std::vector<std::int64_t> augments;  // Arena only

  friend bool operator==(const Participant&, const Participant&) = default;
};
BOOST_DESCRIBE_STRUCT(Participant, (),
                      (puuid, riotId, championId, teamId, win, kills, deaths, assists, cs, gold, damage,
                       vision, level, position, items, spells, keystone, subStyle, damageTaken, wardsPlaced,
                       wardsKilled, controlWards, firstBlood, soloKills, earlyTakedowns, timeDead,
                       objectiveTakedowns, turretTakedowns, damageObjectives, allyHealShield,
                       controlWardsBought, augments))

// One team's objectives.
struct TeamObjectives {
  std::int64_t teamId = 0;
  bool win = false;
  std::int64_t towers = 0;
  std::int64_t inhibitors = 0;
  std::int64_t dragons = 0;
  std::int64_t barons = 0;
  std::int64_t heralds = 0;
  std::int64_t grubs = 0;
  std::int64_t atakhan = 0;

  friend bool operator==(const TeamObjectives&, const TeamObjectives&) = default;
};
BOOST_DESCRIBE_STRUCT(TeamObjectives, (),
                      (teamId, win, towers, inhibitors, dragons, barons, heralds, grubs, atakhan))

struct MatchSummary {
  std::string id;  // "EUW1_7123456789"
  std::int64_t queueId = 0;
  std::int64_t created = 0;   // ms since 1970
  std::int64_t duration = 0;  // seconds
  bool remake = false;
  std::vector<Participant> participants;
  bool full = false;  // true when read from a full match-v5 document
  std::vector<TeamObjectives> teams;
  std::uint32_t v = 0;  // record version; builders write 2
  std::string patch;    // "14.23" or empty

  friend bool operator==(const MatchSummary&, const MatchSummary&) = default;
};
BOOST_DESCRIBE_STRUCT(MatchSummary, (),
                      (id, queueId, created, duration, remake, participants, full, teams, v, patch))

// Keys a stored record may lack (they keep their defaults when read back).
constexpr std::array<std::string_view, 4> json_defaulted_keys(const MatchSummary*) {
  return {"full", "teams", "v", "patch"};
}
constexpr std::array<std::string_view, 14> json_defaulted_keys(const Participant*) {
  return {
      "damageTaken",     "wardsPlaced",        "wardsKilled",     "controlWards",     "firstBlood",
      "soloKills",       "earlyTakedowns",     "timeDead",        "objectiveTakedowns",
      "turretTakedowns", "damageObjectives",   "allyHealShield",  "controlWardsBought", "augments"};
}
constexpr std::array<std::string_view, 1> json_defaulted_keys(const TeamObjectives*) {
  return {"atakhan"};
}

inline constexpr std::uint32_t match_summary_version = 2;

// Counts no real match reaches. A document beyond them is no game: it is
// refused on the parsed document, before a record of it costs memory.
inline constexpr std::size_t kMaxMatchParticipants = 16;  // Arena, the largest mode, seats 16
inline constexpr std::size_t kMaxMatchTeams = kMaxMatchParticipants;  // no team without a player

// A match-v5 document to the record (full true, v 2); nothing when the
// document has no "info" object with a "participants" array, or no
// "metadata" object with a text "matchId", or when "participants" or "teams"
// hold more elements than the bounds above.
std::optional<MatchSummary> parse_match_summary(const boost::json::value& document);

// "14.23.548.1234" -> "14.23"; empty unless major and minor are plain digits.
std::string patch_from_version(std::string_view version);

// The positive integer values of "playerAugment1" to "playerAugment6".
std::vector<std::int64_t> read_player_augments(const boost::json::value& participant);

// One element of "teams"; never fails.
TeamObjectives parse_team_objectives(const boost::json::value& team);

}  // namespace tarnwick
