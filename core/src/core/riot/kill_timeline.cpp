/*
 * Reduces a parsed timeline document to a KillTimeline: the puuid of each participant number, each
 * champion kill with its victim's damage list, elder dragon counts per team and whether the game
 * ended. parse_timeline_kills checks the document's shape and the participant and frame bounds
 * first. It then walks the participants and then the frames in order, handing each kill's damage
 * array to parse_damage_entries. Every scalar field goes through the value rules, so a missing or
 * mistyped field becomes 0, empty text or false. Only the shape and the bounds refuse the whole
 * document.
 */
#include "core/riot/kill_timeline.hpp"

#include "core/riot/league_account.hpp"
#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::flag_rule;
using riot::int_rule;
using riot::member;
using riot::text_rule;

// Each array element becomes one entry even when it is no object: member then yields null for
// every key and the entry keeps all its defaults. The output length therefore always equals the
// array length.
std::vector<DamageEntry> parse_damage_entries(const bj::value* list) {
  std::vector<DamageEntry> out;
  const auto* arr = list ? list->if_array() : nullptr;
  if (!arr) return out;
  out.reserve(arr->size());
  for (const auto& e : *arr) {
    out.push_back(DamageEntry{
        .participantId = int_rule(member(e, "participantId")),
        .kind = text_rule(member(e, "type")),
        .spellName = text_rule(member(e, "spellName")),
        .spellSlot = int_rule(member(e, "spellSlot")),
        .basic = flag_rule(member(e, "basic")),
        .physical = int_rule(member(e, "physicalDamage")),
        .magic = int_rule(member(e, "magicDamage")),
        .trueDmg = int_rule(member(e, "trueDamage")),
    });
  }
  return out;
}

std::optional<KillTimeline> parse_timeline_kills(const bj::value& document) {
  const auto* info = member(document, "info");
  const auto* info_obj = info ? info->if_object() : nullptr;
  if (!info_obj) return std::nullopt;
  const auto* participants = info_obj->if_contains("participants");
  if (!participants || !participants->is_array()) return std::nullopt;
  const auto* frames = info_obj->if_contains("frames");
  if (!frames || !frames->is_array()) return std::nullopt;
  // Participants and frames can be checked up front. Events, kills and damage entries are only
  // counted during the walk below, so those bounds end the parse midway and discard the partial
  // record.
  if (participants->get_array().size() > kMaxTimelineParticipants) return std::nullopt;
  if (frames->get_array().size() > kMaxTimelineFrames) return std::nullopt;

  KillTimeline out;
  std::size_t events_seen = 0;
  std::size_t damage_entries = 0;
  // A non-object element or a participant number outside 1 to 10 is skipped, so numbers 11 to 16
  // are not recorded. A repeated number overwrites the earlier puuid, so the last one wins.
  for (const auto& p : participants->get_array()) {
    if (!p.is_object()) continue;
    std::int64_t number = int_rule(member(p, "participantId"));
    if (number >= 1 && number <= 10) out.puuids[static_cast<std::size_t>(number - 1)] = text_rule(member(p, "puuid"));
  }

  for (const auto& frame : frames->get_array()) {
    const auto* events = member(frame, "events");
    if (!events || !events->is_array()) continue;
    // The event count accumulates across all frames, so the bound covers the whole document. For
    // example, frames of 101 events each pass 100,000 at frame 991 (991 × 101 = 100,091), and the
    // document is refused there.
    events_seen += events->get_array().size();
    if (events_seen > kMaxTimelineEvents) return std::nullopt;
    for (const auto& event : events->get_array()) {
      const auto* type = member(event, "type");
      if (!type || !type->is_string()) continue;
      std::string_view kind = type->get_string();
      if (kind == "CHAMPION_KILL") {
        // Checked before the push, so at most 2,000 kills are kept; a 2,001st kill refuses the
        // document rather than being dropped.
        if (out.kills.size() == kMaxTimelineKills) return std::nullopt;
        const auto* received = member(event, "victimDamageReceived");
        // Only an array counts toward the damage bound. A missing or non-array list still records
        // the kill, with an empty list from parse_damage_entries.
        if (received && received->is_array()) {
          damage_entries += received->get_array().size();
          if (damage_entries > kMaxTimelineDamageEntries) return std::nullopt;
        }
        out.kills.push_back(KillEvent{
            .victimId = int_rule(member(event, "victimId")),
            .received = parse_damage_entries(received),
        });
      } else if (kind == "ELITE_MONSTER_KILL") {
        const auto* sub = member(event, "monsterSubType");
        if (!sub || !sub->is_string() || sub->get_string() != "ELDER_DRAGON") continue;
        // A missing or non-integer team id reads as 0, which matches neither team, so that kill is
        // not counted.
        std::int64_t team = json_i64(event, "killerTeamId");
        if (team == 100) ++out.elder[0];
        else if (team == 200) ++out.elder[1];
      } else if (kind == "GAME_END") {
        // Events after GAME_END are still read; the flag only records that one was seen.
        out.ended = true;
      }
    }
  }
  // The version is set only on success; a default-built KillTimeline keeps 0.
  out.v = kill_timeline_version;
  return out;
}

}  // namespace tarnwick
