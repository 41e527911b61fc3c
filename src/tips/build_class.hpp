#pragma once
// Which build class (tank, AD, AP) the player plays, from a list of items
// and the keystone rune, or from the champion itself when no build says.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tips/tip_records.hpp"

namespace tarnwick {

// The class the items (boots, consumables and trinkets aside) and the
// keystone point to, with the reason ("keystone 8010 + 2 AD items"); none
// when neither says anything.
std::optional<std::pair<BuildClass, std::string>> classify_build(std::optional<std::int64_t> keystone,
                                                                 const std::vector<std::int64_t>& items,
                                                                 const ItemTable& item_info);

// The class a champion's tags and op.gg damage type suggest.
BuildClass champion_type_class(const std::vector<std::string>& tags, const std::string& damage_type);

// Completed items: priced 2000 or more and none of boots, consumable, trinket.
std::size_t completed_items(const std::vector<std::int64_t>& items, const ItemTable& item_info);

}  // namespace tarnwick
