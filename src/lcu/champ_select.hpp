#pragma once
// Reading the League client's champion-select session into the page's
// record. Never fails: missing or mistyped fields take their defaults.
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <vector>

#include "lcu/lcu_status.hpp"

namespace tarnwick {

// The session's "localPlayerCellId"; none when it is missing or not an
// integer, so that no cell is taken for the player's own.
std::optional<std::int64_t> local_cell_id(const boost::json::value& session);

TeamMember parse_team_cell(const boost::json::value& cell, std::optional<std::int64_t> local_cell);
// Every element of the array, in order; a non-array gives none.
std::vector<TeamMember> parse_team_cells(const boost::json::value* cells, std::optional<std::int64_t> local_cell);

// The whole record: teams, the player's pick and position, the lock, the
// completed bans in action order.
ChampSelectStatus parse_champ_select(const boost::json::value& session);

}  // namespace tarnwick
