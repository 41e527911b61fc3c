#pragma once
// The damage in the fights around one player: what hit the player in the
// fights they died in ("taken"), and what they hit enemy champions with in
// the fights those enemies died in ("dealt").
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/damage/classify.hpp"
#include "core/damage/damage_record.hpp"

namespace tarnwick {

// One damage entry with the row its source classifies as.
struct ClassifiedEntry {
  const DamageEntry* entry = nullptr;
  DamageRow row;
};

// How entries are merged into rows.
enum class RowKey {
  pair,    // kind and name
  triple,  // kind, champion and name: one champion's ability apart from another's
  kind,    // kind alone
  by_kind, // triple for abilities, passives and other effects; pair for the rest
};

// Merges the entries per key (labels of the first entry met, amounts summed),
// drops rows whose total is not above 0 and orders the rest by total, largest
// first, equal totals in first-seen order.
std::vector<DamageRow> aggregate_rows(std::span<const ClassifiedEntry> entries, RowKey key);

// Absent when the player's puuid is not in the timeline (or is empty).
std::optional<DamageBreakdown> damage_breakdown(const KillTimeline& timeline, const MatchSummary& summary,
                                                std::string_view puuid, const ChampionSpellMap& champion_spells,
                                                const StaticData& static_data);

}  // namespace tarnwick
