#pragma once
// The Arena augments of the current game version (id to name and icon), kept
// in "augments.json" beside the version's static data and fetched from
// CommunityDragon only when that file is missing, unreadable or empty.
#include <memory>
#include <optional>

#include "ddragon/static_data_store.hpp"
#include "runtime/task.hpp"
#include "core/static_data/game_assets.hpp"

namespace tarnwick {

// thread: runtime. Nothing when there is no static data, or CommunityDragon
// cannot be reached, answers 400 to 599 or no JSON (nothing is written then,
// so the next call asks again). A fetched table is written and reused for its
// version unless it is empty (a document that is no list, or an empty one):
// that answers its own call only.
Task<std::optional<AugmentMap>> load_augment_table(std::shared_ptr<StaticDataStore> store);

}  // namespace tarnwick
