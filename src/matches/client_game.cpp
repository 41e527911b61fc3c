/*
 * Turns the League client's document of one game into a MatchSummary. convert_client_game walks
 * the participants array and hands each one to convert_participant. That function finds the
 * identity with the same participantId to take the puuid and Riot ID, and reads scores, items,
 * runes and augments from the participant's stats object. The local player's client puuid is
 * replaced with the Riot puuid, and the game is kept only if that puuid then appears. Teams go
 * through convert_client_team one by one.
 */
#include "matches/client_game.hpp"

#include <array>
#include <string>

#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::flag_rule;
using riot::int_rule;
using riot::member;
using riot::text_rule;

namespace {

// Shorthand for one integer member of an object, used for the stats figures below.
std::int64_t int_at(const bj::value* v, std::string_view key) { return int_rule(member(v, key)); }

// The identity whose "participantId" is exactly `pid`, as a JSON integer.
const bj::value* identity_player(const bj::array& identities, std::int64_t pid) {
  for (const auto& identity : identities) {
    const auto* id = member(identity, "participantId");
    // Only a value held as a JSON int64 can match, so a participantId stored as a double or a
    // string never matches and that participant gets no player.
    if (id && id->is_int64() && id->get_int64() == pid) return member(identity, "player");
  }
  return nullptr;
}

Participant convert_participant(const bj::value& p, const bj::array& identities, std::string_view client_puuid,
                                std::string_view puuid) {
  const bj::value* player = identity_player(identities, int_rule(member(p, "participantId")));
  const bj::value* stats = member(p, "stats");
  Participant out;
  out.puuid = text_rule(member(player, "puuid"));
  // An empty puuid is never replaced, so when client_puuid is also empty, a participant without an
  // identity is not mistaken for the player.
  if (!out.puuid.empty() && out.puuid == client_puuid) out.puuid = std::string(puuid);
  out.riotId = text_rule(member(player, "gameName"));
  // Example: gameName "Foo" with tagLine "EUW" gives "Foo#EUW"; an empty tag leaves only the name,
  // with no '#'.
  if (std::string tag = text_rule(member(player, "tagLine")); !tag.empty()) out.riotId += "#" + tag;
  out.championId = int_rule(member(p, "championId"));
  out.teamId = int_rule(member(p, "teamId"));
  out.win = flag_rule(member(stats, "win"));
  out.kills = int_at(stats, "kills");
  out.deaths = int_at(stats, "deaths");
  out.assists = int_at(stats, "assists");
  // Wraps like the client's own 64-bit sum; added unsigned so the wrap is defined.
  out.cs = static_cast<std::int64_t>(static_cast<std::uint64_t>(int_at(stats, "totalMinionsKilled")) +
                                     static_cast<std::uint64_t>(int_at(stats, "neutralMinionsKilled")));
  out.gold = int_at(stats, "goldEarned");
  out.damage = int_at(stats, "totalDamageDealtToChampions");
  out.vision = int_at(stats, "visionScore");
  out.level = int_at(stats, "champLevel");
  static constexpr std::array<std::string_view, 7> item_keys = {"item0", "item1", "item2", "item3",
                                                                "item4", "item5", "item6"};
  // item0 to item6 fill items[0] to items[6] in order, so items must have room for seven entries.
  for (std::size_t i = 0; i < item_keys.size(); ++i) out.items[i] = int_at(stats, item_keys[i]);
  out.spells = {int_rule(member(p, "spell1Id")), int_rule(member(p, "spell2Id"))};
  out.keystone = int_at(stats, "perk0");
  out.subStyle = int_at(stats, "perkSubStyle");
  out.damageTaken = int_at(stats, "totalDamageTaken");
  out.wardsPlaced = int_at(stats, "wardsPlaced");
  out.wardsKilled = int_at(stats, "wardsKilled");
  out.controlWardsBought = int_at(stats, "visionWardsBoughtInGame");
  out.augments = read_client_augments(stats);
  return out;
}

}  // namespace

// Keeps values above 0 in key order and drops the others. Example: augments 0, 12, 0, 7, 0, 0 give
// {12, 7}.
std::vector<std::int64_t> read_client_augments(const bj::value* stats) {
  static constexpr std::array<std::string_view, 6> keys = {"playerAugment1", "playerAugment2", "playerAugment3",
                                                           "playerAugment4", "playerAugment5", "playerAugment6"};
  std::vector<std::int64_t> out;
  for (auto key : keys)
    if (std::int64_t value = int_at(stats, key); value > 0) out.push_back(value);
  return out;
}

TeamObjectives convert_client_team(const bj::value& t) {
  TeamObjectives out;
  out.teamId = int_rule(member(t, "teamId"));
  // Only the exact text "Win" counts; "win" or "Fail" both give false.
  out.win = text_rule(member(t, "win")) == "Win";
  out.towers = int_rule(member(t, "towerKills"));
  out.inhibitors = int_rule(member(t, "inhibitorKills"));
  out.dragons = int_rule(member(t, "dragonKills"));
  out.barons = int_rule(member(t, "baronKills"));
  out.heralds = int_rule(member(t, "riftHeraldKills"));
  out.grubs = int_rule(member(t, "hordeKills"));
  return out;
}

std::optional<MatchSummary> convert_client_game(const bj::value& document, std::string_view id,
                                                std::string_view client_puuid, std::string_view puuid) {
  const bj::value* identities = member(document, "participantIdentities");
  const bj::value* participants = member(document, "participants");
  // Both arrays must be present before anything is read; teams are optional and stay empty when
  // absent.
  if (!identities || !identities->is_array() || !participants || !participants->is_array()) return std::nullopt;

  MatchSummary out;
  bool player_found = false;
  for (const auto& p : participants->get_array()) {
    Participant line = convert_participant(p, identities->get_array(), client_puuid, puuid);
    // A single participant flagged gameEndedInEarlySurrender is enough to mark the whole game as a
    // remake.
    if (flag_rule(member(member(p, "stats"), "gameEndedInEarlySurrender"))) out.remake = true;
    // The comparison runs after convert_participant's swap, so the client's own participant is
    // found under the Riot puuid.
    if (line.puuid == puuid) player_found = true;
    out.participants.push_back(std::move(line));
  }
  // A game the player does not appear in gives nothing, so it is never filed under them.
  if (!player_found) return std::nullopt;

  out.id = std::string(id);
  out.queueId = int_rule(member(document, "queueId"));
  out.created = int_rule(member(document, "gameCreation"));
  out.duration = int_rule(member(document, "gameDuration"));
  out.full = false;
  if (const bj::value* teams = member(document, "teams"); teams && teams->is_array())
    for (const auto& t : teams->get_array()) out.teams.push_back(convert_client_team(t));
  out.v = match_summary_version;
  out.patch = patch_from_version(text_rule(member(document, "gameVersion")));
  return out;
}

}  // namespace tarnwick
