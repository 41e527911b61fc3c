/*
 * Turns matchup tips into JSON and answers item questions by looking up the decimal text of an id
 * in the item table.
 */
#include "tips/tip_records.hpp"

#include <algorithm>

#include "core/json/describe.hpp"

namespace tarnwick {

namespace bj = boost::json;

std::string_view class_text(BuildClass c) {
  switch (c) {
    case BuildClass::Tank: return "tank";
    case BuildClass::AD: return "ad";
    case BuildClass::AP: return "ap";
  }
  // Reached only for a value outside the three enumerators, which is written as ad, like the
  // default class.
  return "ad";
}

bj::value matchup_tips_json(const MatchupTips& tips) {
  return bj::object{{"class", class_text(tips.buildClass)},
                    {"classReason", tips.classReason},
                    {"tips", json::to_value(tips.tips)}};
}

const ItemInfo* find_item(const ItemTable& items, std::int64_t id) {
  // Keys are decimal text, so id 3033 is looked up as "3033".
  auto it = items.find(std::to_string(id));
  return it == items.end() ? nullptr : &it->second;
}

std::int64_t item_gold(const ItemTable& items, std::int64_t id) {
  const auto* info = find_item(items, id);
  return info ? info->gold : 0;
}

bool has_any_tag(const ItemTable& items, std::int64_t id, std::initializer_list<std::string_view> tags) {
  const auto* info = find_item(items, id);
  if (!info) return false;
  return std::ranges::any_of(info->tags, [&](const std::string& t) { return std::ranges::find(tags, t) != tags.end(); });
}

}  // namespace tarnwick
