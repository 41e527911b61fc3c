/*
 * Turns the client's champion-select session JSON into a ChampSelectStatus. parse_champ_select
 * first walks the nested "actions" groups, keeping only completed ones: picks record their actor
 * cell and bans record a positive champion id. It then parses both teams with the same local cell
 * id, so only the player's own cell is marked. The player's champion and position are copied from
 * that cell. The lock is set when the player's own cell appears among the completed picks.
 */
#include "lcu/champ_select.hpp"

#include <algorithm>

#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::flag_rule;
using riot::int_rule;
using riot::member;
using riot::text_rule;

std::optional<std::int64_t> local_cell_id(const bj::value& session) {
  return riot::exact_i64(member(session, "localPlayerCellId"));
}

TeamMember parse_team_cell(const bj::value& cell, std::optional<std::int64_t> local_cell) {
  TeamMember m;
  m.cellId = int_rule(member(cell, "cellId"));
  std::int64_t champion = int_rule(member(cell, "championId"));
  std::int64_t intent = int_rule(member(cell, "championPickIntent"));
  // A cell that has not picked shows its pick intent instead. For example, championId 0 with
  // intent 103 gives championId 103 and hovering true, while championId 103 gives 103 and hovering
  // false whatever the intent is.
  m.championId = champion > 0 ? champion : intent;
  m.hovering = champion == 0 && intent > 0;
  m.position = text_rule(member(cell, "assignedPosition"));
  const auto* visibility = member(cell, "nameVisibilityType");
  // Only the exact string "HIDDEN" hides a cell. When it is hidden, puuid and name are not read at
  // all.
  bool hidden = visibility && visibility->is_string() && visibility->get_string() == "HIDDEN";
  if (!hidden) {
    m.puuid = text_rule(member(cell, "puuid"));
    std::string game_name = text_rule(member(cell, "gameName"));
    // The name is built only when gameName is non-empty. For example, "Foo" with tagLine "EUW"
    // gives "Foo#EUW", and an empty tagLine still gives "Foo#".
    if (!game_name.empty()) m.name = game_name + "#" + text_rule(member(cell, "tagLine"));
  }
  // Without a local cell id, no member is marked as the player.
  m.isMe = local_cell && m.cellId == *local_cell;
  return m;
}

std::vector<TeamMember> parse_team_cells(const bj::value* cells, std::optional<std::int64_t> local_cell) {
  std::vector<TeamMember> out;
  if (!cells || !cells->is_array()) return out;
  out.reserve(cells->get_array().size());
  for (const auto& cell : cells->get_array()) out.push_back(parse_team_cell(cell, local_cell));
  return out;
}

ChampSelectStatus parse_champ_select(const bj::value& session) {
  auto local_cell = local_cell_id(session);
  ChampSelectStatus status;
  std::vector<std::int64_t> picked_cells;
  if (const auto* actions = member(session, "actions"); actions && actions->is_array()) {
    for (const auto& group : actions->get_array()) {
      if (!group.is_array()) continue;
      for (const auto& action : group.get_array()) {
        // Actions that are not yet completed, such as hovers and pending bans, are skipped.
        if (!action.is_object() || !flag_rule(member(action, "completed"))) continue;
        const auto* type = member(action, "type");
        if (!type || !type->is_string()) continue;
        if (type->get_string() == "pick") {
          picked_cells.push_back(int_rule(member(action, "actorCellId")));
        } else if (type->get_string() == "ban") {
          // exact_i64 plus the positive check drops bans that name no champion.
          if (auto champion = riot::exact_i64(member(action, "championId")); champion && *champion > 0)
            status.bans.push_back(*champion);
        }
      }
    }
  }
  status.myTeam = parse_team_cells(member(session, "myTeam"), local_cell);
  status.theirTeam = parse_team_cells(member(session, "theirTeam"), local_cell);
  // The first member marked isMe wins. Without one, myChampion and myPosition keep their defaults.
  if (auto me = std::ranges::find_if(status.myTeam, &TeamMember::isMe); me != status.myTeam.end()) {
    status.myChampion = me->championId;
    status.myPosition = me->position;
  }
  status.locked = local_cell && std::ranges::find(picked_cells, *local_cell) != picked_cells.end();
  return status;
}

}  // namespace tarnwick
