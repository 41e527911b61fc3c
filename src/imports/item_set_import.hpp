#pragma once
// Writing one item set into the League client's item sets of the signed-in
// summoner: the program's earlier set for the same champion is replaced,
// every other set and member of the document is written back as read.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcu/lcu_link.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

inline constexpr std::string_view kItemSetsUnreadable = "The client's item sets could not be read.";

struct ItemBlock {
  std::string title;
  std::vector<std::int64_t> items;
};
BOOST_DESCRIBE_STRUCT(ItemBlock, (), (title, items))

struct ItemSetInput {
  std::string title;
  std::int64_t championId = 0;
  std::vector<ItemBlock> blocks;
};
BOOST_DESCRIBE_STRUCT(ItemSetInput, (), (title, championId, blocks))

// A set the program wrote for `champion`: its title starts with the 8 bytes
// "Tarnwick" and "associatedChampions" holds the id as an integer.
bool is_app_item_set(const boost::json::value& set, std::int64_t champion);

// The set as the program writes it (objects keyed in ascending order).
boost::json::value build_item_set(const ItemSetInput& set);

// thread: runtime. The path of the signed-in summoner's item-set document
// ("/lol-item-sets/v1/item-sets/{id}/sets"), or "No summoner".
Task<Result<std::string>> item_sets_path(const LcuLink& link);

// thread: runtime. Reads the document, drops the program's set for the
// champion, appends the new one, stamps "timestamp" and PUTs it back. A
// document that is not an object (an empty body included) or whose
// "itemSets" is no array is never written: the player's sets would go.
Task<Result<void>> write_item_set(const LcuLink& link, ItemSetInput set);

// thread: runtime. The title of every set, in the client's order.
Task<Result<std::vector<std::string>>> find_item_set(const LcuLink& link);

}  // namespace tarnwick
