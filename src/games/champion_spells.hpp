#pragma once
// One champion's ability and passive names and icons for the damage
// breakdown, kept per game version in "champion/{key}.json" beside the
// version's static data and fetched from Data Dragon only when that file is
// missing or unreadable.
#include <memory>
#include <string>
#include <string_view>

#include "ddragon/static_data_store.hpp"
#include "runtime/task.hpp"
#include "core/static_data/game_assets.hpp"
#include "core/result.hpp"

namespace tarnwick {

// A Data Dragon champion key: ASCII letters and digits, at least one.
bool is_champion_key(std::string_view key);

// thread: runtime. Errors: "Bad champion id" (nothing read or asked), the
// static-data loader's text, "Data Dragon: {description}" (transport, status
// 400 to 599, no JSON; nothing written), "Data Dragon: champion missing".
Task<Result<ChampionSpells>> load_champion_spells(std::shared_ptr<StaticDataStore> store, std::string key);

}  // namespace tarnwick
