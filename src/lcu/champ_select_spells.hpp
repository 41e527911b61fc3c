#pragma once
// Setting the player's two summoner spells in champion select, confirmed by
// reading them back.
#include <boost/json/value.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "lcu/lcu_link.hpp"
#include "runtime/task.hpp"
#include "core/static_data/static_data.hpp"
#include "core/result.hpp"

namespace tarnwick {

using SpellPair = std::array<std::int64_t, 2>;

// The static data of the current game version, or the loader's error text.
using StaticDataLoader = std::function<Task<Result<std::shared_ptr<const StaticData>>>()>;

// The (spell1Id, spell2Id) of the session's local cell: the first "myTeam"
// element whose "cellId" equals "localPlayerCellId" (each read as integer,
// 0 when missing). None when there is no such cell.
std::optional<SpellPair> find_local_spell_cell(const boost::json::value& session);

// thread: runtime. Checks both ids against the static data before touching
// the client, keeps spell 4 in the slot it already occupies, PATCHes
// "/lol-champ-select/v1/session/my-selection" and answers the pair the client
// then holds, or an error text.
Task<Result<SpellPair>> apply_champ_select_spells(std::shared_ptr<LcuLink> link, StaticDataLoader load_static,
                                                  std::int64_t first, std::int64_t second);

}  // namespace tarnwick
