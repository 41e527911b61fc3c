#pragma once
// Which row of the damage breakdown one damage entry of a kill belongs to:
// its category, ability slot, display name, icon and dealing champion.
#include <cstdint>
#include <unordered_map>

#include "core/damage/damage_record.hpp"
#include "core/riot/kill_timeline.hpp"
#include "core/riot/match_summary.hpp"
#include "core/static_data/game_assets.hpp"
#include "core/static_data/static_data.hpp"

namespace tarnwick {

// Champion id -> that champion's abilities and passive, for the champions of
// one match.
using ChampionSpellMap = std::unordered_map<std::int64_t, ChampionSpells>;

// What the classification reads, borrowed for one breakdown.
struct DamageContext {
  const KillTimeline& timeline;
  const MatchSummary& summary;
  const ChampionSpellMap& champion_spells;
  const StaticData& static_data;
};

// The match participant behind a timeline participant number, or null.
const Participant* timeline_participant(const KillTimeline& timeline, const MatchSummary& summary,
                                        std::int64_t participant_id);
// 0 when the participant number cannot be resolved.
std::int64_t champion_of(const DamageContext& context, std::int64_t participant_id);
std::int64_t team_of(const DamageContext& context, std::int64_t participant_id);

// The row for `entry`, all amounts 0. Never fails: unknown sources fall to
// fixed labels.
DamageRow classify_damage(const DamageEntry& entry, const DamageContext& context);

}  // namespace tarnwick
