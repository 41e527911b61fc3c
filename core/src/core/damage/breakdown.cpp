/*
 * Builds one player's damage breakdown from a kill timeline. The player's participant number is
 * their 1-based position in the timeline's puuid list. The kills where they died become the taken
 * side, and enemy deaths that carry their champion damage become the dealt side. Each entry is
 * classified through classify_damage, merged into rows by aggregate_rows under a key chosen per
 * use, and grouped per champion by make_group, with all sums saturating. Every helper borrows the
 * same DamageContext, and each ClassifiedEntry points into the timeline's kills, so the timeline
 * must outlive the rows being built.
 */
#include "core/damage/breakdown.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "core/saturating.hpp"

namespace tarnwick {
namespace {

// Only ASCII letters are folded; every other byte must match exactly.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// With by_kind, abilities, passives and other effects fall through to triple, so two champions'
// abilities stay apart. For example, "ability", champion 103 and "Q" give "ability|103|Q", while
// an auto row gives "auto|Auto attacks".
std::string row_key(const DamageRow& row, RowKey key) {
  switch (key) {
    case RowKey::kind: return row.kind;
    case RowKey::by_kind:
      if (row.kind != "ability" && row.kind != "passive" && row.kind != "other") return row.kind + "|" + row.name;
      [[fallthrough]];
    case RowKey::triple: return row.kind + "|" + std::to_string(row.championId) + "|" + row.name;
    case RowKey::pair: break;
  }
  return row.kind + "|" + row.name;
}

// Totals clamp at the int64 limits instead of overflowing.
template <class Rows>
std::int64_t sum_of_totals(const Rows& rows) {
  std::int64_t sum = 0;
  for (const auto& row : rows) sum = saturating_add(sum, row.total);
  return sum;
}

// The sort is stable, so equal totals keep their incoming order: ascending dealer id on the taken
// side, first-fight order on the dealt side.
void sort_by_total(auto& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.total > b.total; });
}

// A champion's group, or nothing when its rows add up to nothing.
std::optional<DamageGroup> make_group(std::int64_t champion, std::span<const ClassifiedEntry> entries) {
  // A group is already one champion, so its rows merge by kind and name alone.
  DamageGroup group;
  group.championId = champion;
  group.rows = aggregate_rows(entries, RowKey::pair);
  group.total = sum_of_totals(group.rows);
  if (group.total <= 0) return std::nullopt;
  return group;
}

void finish_side(DamageSide& side) { side.total = sum_of_totals(side.totals); }

DamageSide taken_side(const std::vector<const KillEvent*>& deaths, std::int64_t player_id, std::int64_t player_team,
                      const DamageContext& context) {
  DamageSide side;
  // Every death counts as a fight, even one whose entries are all skipped below.
  side.fights = deaths.size();
  std::vector<ClassifiedEntry> all, structures;
  std::map<std::int64_t, std::vector<ClassifiedEntry>> by_dealer;  // ascending participant id
  for (const KillEvent* death : deaths) {
    for (const DamageEntry& e : death->received) {
      // Only "OTHER" entries carry a champion's participant number; the rest are monsters, towers
      // and minions.
      const bool champion = e.kind == "OTHER";
      // The player's own and the allies' damage (reflections, shared effects)
      // is not what killed them.
      if (champion && (e.participantId == player_id || team_of(context, e.participantId) == player_team)) continue;
      ClassifiedEntry classified{&e, classify_damage(e, context)};
      all.push_back(classified);
      // Elder Dragon damage from a champion goes with the structures, not into that champion's
      // group, though it still counts in the totals.
      if (champion && !equals_ignoring_ascii_case(e.spellName, "elderdragonbuff"))
        by_dealer[e.participantId].push_back(std::move(classified));
      else
        structures.push_back(std::move(classified));
    }
  }
  // The map iterates in ascending participant id, and that is the tie order the stable sort keeps.
  for (const auto& [dealer, entries] : by_dealer)
    if (auto group = make_group(champion_of(context, dealer), entries)) side.groups.push_back(std::move(*group));
  sort_by_total(side.groups);
  side.structures = aggregate_rows(structures, RowKey::kind);
  side.totals = aggregate_rows(all, RowKey::by_kind);
  finish_side(side);
  return side;
}

std::optional<DamageSide> dealt_side(std::int64_t player_id, std::int64_t player_team, const DamageContext& context) {
  DamageSide side;
  std::vector<std::int64_t> victims;  // in the order of their first fight
  std::unordered_map<std::int64_t, std::vector<ClassifiedEntry>> records;
  for (const KillEvent& kill : context.timeline.kills) {
    // Deaths of the player or of any teammate are not enemy deaths.
    if (kill.victimId == player_id || team_of(context, kill.victimId) == player_team) continue;
    std::vector<ClassifiedEntry> mine;
    for (const DamageEntry& e : kill.received)
      if (e.kind == "OTHER" && e.participantId == player_id) mine.push_back({&e, classify_damage(e, context)});
    // Only kills with at least one champion entry from the player count as fights.
    if (mine.empty()) continue;
    ++side.fights;
    // The first-insertion flag records each victim once, in the order of their first fight.
    auto [it, first] = records.try_emplace(kill.victimId);
    if (first) victims.push_back(kill.victimId);
    std::move(mine.begin(), mine.end(), std::back_inserter(it->second));
  }
  if (side.fights == 0) return std::nullopt;

  std::vector<ClassifiedEntry> all, elder;
  for (std::int64_t victim : victims) {
    std::vector<ClassifiedEntry> champion_damage;
    for (const ClassifiedEntry& c : records[victim]) {
      all.push_back(c);
      (c.row.kind == "elder" ? elder : champion_damage).push_back(c);
    }
    if (auto group = make_group(champion_of(context, victim), champion_damage)) side.groups.push_back(std::move(*group));
  }
  sort_by_total(side.groups);
  side.totals = aggregate_rows(all, RowKey::pair);
  side.structures = aggregate_rows(elder, RowKey::kind);
  finish_side(side);
  return side;
}

}  // namespace

// Each new key copies the labels of its first entry and zeroes the amounts, then every entry adds
// its amounts. For example, entries with physical 100 and magic 50 under the key "auto|Auto
// attacks" give one row with total 150.
std::vector<DamageRow> aggregate_rows(std::span<const ClassifiedEntry> entries, RowKey key) {
  std::vector<DamageRow> rows;
  std::unordered_map<std::string, std::size_t> index;
  for (const ClassifiedEntry& c : entries) {
    const auto [it, added] = index.try_emplace(row_key(c.row, key), rows.size());
    if (added) {
      rows.push_back(c.row);
      DamageRow& fresh = rows.back();
      fresh.physical = fresh.magic = fresh.trueDmg = fresh.total = 0;
    }
    DamageRow& row = rows[it->second];
    const DamageEntry& e = *c.entry;
    row.physical = saturating_add(row.physical, e.physical);
    row.magic = saturating_add(row.magic, e.magic);
    row.trueDmg = saturating_add(row.trueDmg, e.trueDmg);
    row.total = saturating_add(row.total, saturating_add(saturating_add(e.physical, e.magic), e.trueDmg));
  }
  // Rows are dropped only after all the summing, so a total that nets to 0 or below disappears.
  std::erase_if(rows, [](const DamageRow& row) { return row.total <= 0; });
  sort_by_total(rows);
  return rows;
}

std::optional<DamageBreakdown> damage_breakdown(const KillTimeline& timeline, const MatchSummary& summary,
                                                std::string_view puuid, const ChampionSpellMap& champion_spells,
                                                const StaticData& static_data) {
  // An empty puuid would match a participant number nobody carries.
  if (puuid.empty()) return std::nullopt;
  const auto slot = std::find(timeline.puuids.begin(), timeline.puuids.end(), puuid);
  if (slot == timeline.puuids.end()) return std::nullopt;
  // The third puuid gives participant 3. This matches the id − 1 indexing in timeline_participant.
  const std::int64_t player_id = (slot - timeline.puuids.begin()) + 1;
  const DamageContext context{timeline, summary, champion_spells, static_data};
  const std::int64_t player_team = team_of(context, player_id);

  std::vector<const KillEvent*> deaths;
  for (const KillEvent& kill : timeline.kills)
    if (kill.victimId == player_id) deaths.push_back(&kill);

  DamageBreakdown out;
  // taken is absent when the player never died, and dealt is absent when dealt_side found no
  // fight.
  if (!deaths.empty()) out.taken = taken_side(deaths, player_id, player_team, context);
  out.dealt = dealt_side(player_id, player_team, context);
  return out;
}

}  // namespace tarnwick
