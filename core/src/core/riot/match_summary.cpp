/*
 * Builds the compact MatchSummary from a parsed match-v5 document. parse_match_summary checks the
 * document's shape and its participant and team bounds. It then reads each participant through
 * read_participant and each team through parse_team_objectives, deriving the duration unit, the
 * remake flag and the patch on the way. Field reads go through the value rules, so a missing or
 * mistyped field becomes 0, false or empty text. Counter sums use saturating_add, so extreme
 * values cannot overflow.
 */
#include "core/riot/match_summary.hpp"

#include <array>

#include "core/riot/value_rules.hpp"
#include "core/saturating.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::flag_rule;
using riot::int_rule;
using riot::member;
using riot::rounded_rule;
using riot::text_rule;

namespace {

std::int64_t int_at(const bj::value& v, std::string_view key) { return int_rule(member(v, key)); }

// Prefers a non-empty riotIdGameName and otherwise falls back to summonerName. The tag follows a
// "#" only when it is non-empty: name "Foo" with tag "BAR" gives "Foo#BAR", and with no tag just
// "Foo".
std::string riot_id(const bj::value& p) {
  std::string name;
  const auto* game_name = member(p, "riotIdGameName");
  if (game_name && game_name->is_string() && !game_name->get_string().empty()) name = text_rule(game_name);
  else name = text_rule(member(p, "summonerName"));
  // Riot spells this key with a lower-case "l".
  std::string tag = text_rule(member(p, "riotIdTagline"));
  if (tag.empty()) return name;
  name += '#';
  name += tag;
  return name;
}

Participant read_participant(const bj::value& p) {
  Participant out;
  out.puuid = text_rule(member(p, "puuid"));
  out.riotId = riot_id(p);
  out.championId = int_at(p, "championId");
  out.teamId = int_at(p, "teamId");
  out.win = flag_rule(member(p, "win"));
  out.kills = int_at(p, "kills");
  out.deaths = int_at(p, "deaths");
  out.assists = int_at(p, "assists");
  // Lane minions plus neutral monsters; the sum saturates instead of overflowing on absurd input.
  out.cs = saturating_add(int_at(p, "totalMinionsKilled"), int_at(p, "neutralMinionsKilled"));
  out.gold = int_at(p, "goldEarned");
  out.damage = int_at(p, "totalDamageDealtToChampions");
  out.vision = int_at(p, "visionScore");
  out.level = int_at(p, "champLevel");
  out.position = text_rule(member(p, "teamPosition"));
  static constexpr std::array<std::string_view, 7> item_keys = {"item0", "item1", "item2", "item3",
                                                                "item4", "item5", "item6"};
  // Slots are filled by index into the fixed seven, so a missing key leaves 0, the empty-slot
  // value.
  for (std::size_t i = 0; i < item_keys.size(); ++i) out.items[i] = int_at(p, item_keys[i]);
  out.spells = {int_at(p, "summoner1Id"), int_at(p, "summoner2Id")};

  // Every step of this chain tolerates null. A missing perks, styles, first style, selections list
  // or first selection makes member or element return null, and int_rule turns the final null into
  // 0.
  const bj::value* styles = member(member(p, "perks"), "styles");
  // The keystone is the "perk" of the first selection of the first style; subStyle is the "style"
  // of the second style.
  out.keystone = int_rule(member(riot::element(member(riot::element(styles, 0), "selections"), 0), "perk"));
  out.subStyle = int_rule(member(riot::element(styles, 1), "style"));

  out.damageTaken = int_at(p, "totalDamageTaken");
  out.wardsPlaced = int_at(p, "wardsPlaced");
  out.wardsKilled = int_at(p, "wardsKilled");
  out.controlWards = int_at(p, "detectorWardsPlaced");
  // True when the player either took the first kill or assisted it.
  out.firstBlood = flag_rule(member(p, "firstBloodKill")) || flag_rule(member(p, "firstBloodAssist"));

  const bj::value* challenges = member(p, "challenges");
  // These figures may arrive as doubles, and int_rule would turn 3.0 into 0, so rounded_rule is
  // used.
  out.soloKills = rounded_rule(member(challenges, "soloKills"));
  out.earlyTakedowns = rounded_rule(member(challenges, "takedownsFirstXMinutes"));
  out.timeDead = int_at(p, "totalTimeSpentDead");
  // Three rounded counts summed pairwise, each step saturating.
  out.objectiveTakedowns =
      saturating_add(saturating_add(rounded_rule(member(challenges, "dragonTakedowns")),
                                    rounded_rule(member(challenges, "baronTakedowns"))),
                     rounded_rule(member(challenges, "riftHeraldTakedowns")));
  out.turretTakedowns = int_at(p, "turretTakedowns");
  out.damageObjectives = int_at(p, "damageDealtToObjectives");
  out.allyHealShield =
      saturating_add(int_at(p, "totalHealsOnTeammates"), int_at(p, "totalDamageShieldedOnTeammates"));
  out.controlWardsBought = int_at(p, "visionWardsBoughtInGame");
  out.augments = read_player_augments(p);
  return out;
}

// Empty text is not digits, so patch_from_version rejects versions such as ".23" or "14.".
bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// exact_i64 drops non-integers, and zero or negative ids are skipped too. Empty augment slots
// therefore leave no entry, and the list holds 0 to 6 ids.
std::vector<std::int64_t> read_player_augments(const bj::value& participant) {
  static constexpr std::array<std::string_view, 6> keys = {"playerAugment1", "playerAugment2", "playerAugment3",
                                                           "playerAugment4", "playerAugment5", "playerAugment6"};
  std::vector<std::int64_t> out;
  for (auto key : keys) {
    if (auto id = riot::exact_i64(member(participant, key)); id && *id > 0) out.push_back(*id);
  }
  return out;
}

TeamObjectives parse_team_objectives(const bj::value& team) {
  const bj::value* objectives = member(team, "objectives");
  // Reads objectives.<name>.kills; a missing objectives object or entry gives 0 through the
  // null-passing member chain.
  auto kills = [&](std::string_view name) { return int_rule(member(member(objectives, name), "kills")); };
  TeamObjectives out;
  out.teamId = int_at(team, "teamId");
  out.win = flag_rule(member(team, "win"));
  out.towers = kills("tower");
  out.inhibitors = kills("inhibitor");
  out.dragons = kills("dragon");
  out.barons = kills("baron");
  out.heralds = kills("riftHerald");
  out.grubs = kills("horde");  // Riot's name for the void grubs
  out.atakhan = kills("atakhan");
  return out;
}

// Major is the text before the first dot and minor the text up to the next dot. "14.23.548.1234"
// gives "14" and "23". "14.23" also works, because find returns npos and substr takes the rest.
// "14" alone has no dot and gives empty.
std::string patch_from_version(std::string_view version) {
  auto dot = version.find('.');
  if (dot == std::string_view::npos) return {};
  std::string_view major = version.substr(0, dot);
  std::string_view rest = version.substr(dot + 1);
  std::string_view minor = rest.substr(0, rest.find('.'));
  if (!all_digits(major) || !all_digits(minor)) return {};
  std::string out;
  out.reserve(major.size() + 1 + minor.size());
  out.append(major).append(".").append(minor);
  return out;
}

std::optional<MatchSummary> parse_match_summary(const bj::value& document) {
  const bj::value* info = member(document, "info");
  if (!info) return std::nullopt;
  const bj::value* match_id = member(member(document, "metadata"), "matchId");
  if (!match_id || !match_id->is_string()) return std::nullopt;
  const auto* info_obj = info->if_object();
  if (!info_obj) return std::nullopt;
  const bj::value* participants = info_obj->if_contains("participants");
  if (!participants || !participants->is_array()) return std::nullopt;
  if (participants->get_array().size() > kMaxMatchParticipants) return std::nullopt;
  const bj::value* teams = info_obj->if_contains("teams");
  // teams is optional: a missing or non-array value leaves out.teams empty, but an oversized array
  // refuses the document.
  if (teams && teams->is_array() && teams->get_array().size() > kMaxMatchTeams) return std::nullopt;

  MatchSummary out;
  out.id = text_rule(match_id);
  out.duration = int_rule(info_obj->if_contains("gameDuration"));
  // Older documents give milliseconds; those have no end timestamp at all.
  if (!info_obj->contains("gameEndTimestamp")) out.duration /= 1000;

  const auto& list = participants->get_array();
  out.participants.reserve(list.size());
  for (const auto& p : list) {
    out.participants.push_back(read_participant(p));
    // One participant flagged for early surrender marks the whole match a remake; a non-bool flag
    // is ignored.
    if (const auto* early = member(p, "gameEndedInEarlySurrender"); early && early->is_bool() && early->get_bool())
      out.remake = true;
  }

  out.queueId = int_rule(info_obj->if_contains("queueId"));
  out.created = int_rule(info_obj->if_contains("gameCreation"));
  if (teams && teams->is_array()) {
    out.teams.reserve(teams->get_array().size());
    for (const auto& team : teams->get_array()) out.teams.push_back(parse_team_objectives(team));
  }
  out.patch = patch_from_version(text_rule(info_obj->if_contains("gameVersion")));
  out.full = true;
  // A stored record without "v" reads back as 0, so the version written here tells records from
  // this builder apart.
  out.v = match_summary_version;
  return out;
}

}  // namespace tarnwick
