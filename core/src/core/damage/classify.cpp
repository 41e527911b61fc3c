/*
 * Labels one damage entry with a zero-amount DamageRow. A timeline participant number resolves to
 * a match participant, which gives the champion and team. The category is then picked in a fixed
 * order: monsters, towers and minions by entry kind; then summoner spells, item actives, champion
 * abilities, passives and auto attacks by the lowercased spell name; then fixed fallback labels.
 * Summoner and item icons are built from the static data version, and ability and passive icons
 * come from the champion's spell record.
 */
#include "core/damage/classify.hpp"

#include <string>
#include <string_view>

namespace tarnwick {
namespace {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Only id is folded, so lowered_name must already be lowercase. An empty id matches any name.
bool is_prefix_ignoring_case(std::string_view id, std::string_view lowered_name) {
  if (id.size() > lowered_name.size()) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    char c = id[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowered_name[i]) return false;
  }
  return true;
}

bool all_digits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

DamageRow labelled(std::string_view kind, std::string_view name, std::int64_t champion) {
  DamageRow row;
  row.kind = kind;
  row.name = name;
  row.championId = champion;
  return row;
}

DamageRow summoner_row(std::string_view n, const StaticData& data, std::int64_t champion) {
  // The longest matching id wins ("summonerflashperks" over "summonerflash").
  const Named* best = nullptr;
  for (const auto& [key, spell] : data.spells) {
    if (!is_prefix_ignoring_case(spell.id, n)) continue;
    // Because of >=, a later id of equal length replaces an earlier one, so ties follow the
    // iteration order of data.spells.
    if (!best || spell.id.size() >= best->id.size()) best = &spell;
  }
  if (!best) return labelled("summoner", "Summoner spell", champion);
  DamageRow row = labelled("summoner", best->name, champion);
  row.icon = "/cdn/" + data.version + "/img/spell/" + best->id + ".png";
  return row;
}

// "3152active" passes "3152", giving the icon /cdn/<version>/img/item/3152.png. An unknown id
// still gets that icon path, with the label "Item active".
DamageRow item_row(std::string_view digits, const StaticData& data, std::int64_t champion) {
  const auto item = data.items.find(std::string(digits));
  DamageRow row = labelled("item", item != data.items.end() ? std::string_view(item->second) : "Item active", champion);
  row.icon = "/cdn/" + data.version + "/img/item/" + std::string(digits) + ".png";
  return row;
}

const Spell* matching_ability(const ChampionSpells& record, std::string_view n) {
  const Spell* best = nullptr;
  for (const Spell& spell : record.spells) {
    // Empty ids are skipped because they would prefix-match every name.
    if (spell.id.empty() || !is_prefix_ignoring_case(spell.id, n)) continue;
    if (!best || spell.id.size() >= best->id.size()) best = &spell;
  }
  return best;
}

}  // namespace

const Participant* timeline_participant(const KillTimeline& timeline, const MatchSummary& summary,
                                        std::int64_t participant_id) {
  // Participant numbers run from 1 to the number of puuids. The result is null when the number is
  // out of range or when no match participant carries that puuid.
  if (participant_id < 1 || participant_id > static_cast<std::int64_t>(timeline.puuids.size())) return nullptr;
  const std::string& puuid = timeline.puuids[static_cast<std::size_t>(participant_id - 1)];
  for (const Participant& p : summary.participants)
    if (p.puuid == puuid) return &p;
  return nullptr;
}

std::int64_t champion_of(const DamageContext& context, std::int64_t participant_id) {
  const Participant* p = timeline_participant(context.timeline, context.summary, participant_id);
  return p ? p->championId : 0;
}

std::int64_t team_of(const DamageContext& context, std::int64_t participant_id) {
  const Participant* p = timeline_participant(context.timeline, context.summary, participant_id);
  return p ? p->teamId : 0;
}

DamageRow classify_damage(const DamageEntry& entry, const DamageContext& context) {
  // Only champion entries resolve a champion; all others use 0 for the spell-record lookup.
  const std::int64_t champion = entry.kind == "OTHER" ? champion_of(context, entry.participantId) : 0;
  const ChampionSpells* record = nullptr;
  if (const auto found = context.champion_spells.find(champion); found != context.champion_spells.end())
    record = &found->second;

  // Entry kind is checked before the spell name is looked at.
  if (entry.kind == "MONSTER") return labelled("monster", "Monsters", champion);
  if (entry.kind == "TOWER") return labelled("tower", "Towers", champion);
  if (entry.kind == "MINION") return labelled("minion", "Minions", champion);

  const std::string n = ascii_lower(entry.spellName);
  const std::string_view name(n);
  constexpr std::string_view active = "active";
  // Any name starting with "summoner" ends here, falling back to the generic label when no spell
  // id matches.
  if (name.size() >= 8 && name.starts_with("summoner")) return summoner_row(name, context.static_data, champion);
  // The check needs digits before "active", so "3152active" qualifies but "active" alone does not.
  if (name.size() > active.size() && name.ends_with(active) && all_digits(name.substr(0, name.size() - active.size())))
    return item_row(name.substr(0, name.size() - active.size()), context.static_data, champion);
  // Abilities are tried before the passive check, so a name that prefix-matches an ability id wins
  // even if it contains "passive".
  if (record) {
    if (const Spell* spell = matching_ability(*record, name)) {
      DamageRow row = labelled("ability", spell->name, champion);
      row.slot = spell->key;
      row.icon = spell->icon;
      return row;
    }
    if (name.find("passive") != std::string_view::npos) {
      DamageRow row = labelled("passive", record->passive_name, champion);
      row.slot = "P";
      row.icon = record->passive_icon;
      return row;
    }
  }
  const auto auto_attacks = [&] { return labelled("auto", "Auto attacks", champion); };
  // "basicattack" or "critattack" anywhere in the name counts, as does an unnamed entry flagged
  // basic.
  if (name.find("basicattack") != std::string_view::npos || name.find("critattack") != std::string_view::npos ||
      (name.empty() && entry.basic))
    return auto_attacks();
  if (name.empty()) return labelled("unnamed", "Unnamed (item passives, runes, other effects)", champion);
  // These two names must match exactly, after lowercasing.
  if (name == "burning") return labelled("burn", "Burn effects (unnamed)", champion);
  if (name == "elderdragonbuff") return labelled("elder", "Elder Dragon", champion);
  // A named basic entry that nothing above matched still counts as an auto attack.
  if (entry.basic) return auto_attacks();
  return labelled("other", "Other ability effects", champion);
}

}  // namespace tarnwick
