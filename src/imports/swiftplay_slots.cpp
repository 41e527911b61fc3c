/*
 * Converts between the client's rune page objects, SlotPage records and the JSON text a Swiftplay
 * slot keeps in its perks member. It also compares and restores slot fields. The Swiftplay import
 * builds SlotPage values with slot_page_from and writes perks_text into the slots. After reading
 * the slots back, it uses read_page_validity and put_back_changed to judge and undo changes.
 */
#include "imports/swiftplay_slots.hpp"

#include <algorithm>

#include "core/json/json.hpp"
#include "lcu/swiftplay_lobby.hpp"
#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::member;

// Non-integer entries are skipped, so the result can be shorter than the client's list.
std::vector<std::int64_t> selected_perk_ids(const bj::value& page) {
  std::vector<std::int64_t> ids;
  if (const auto* perks = member(page, "selectedPerkIds"); perks && perks->is_array())
    for (const auto& perk : perks->get_array())
      if (auto id = riot::exact_i64(&perk)) ids.push_back(*id);
  return ids;
}

SlotPage slot_page_from(std::uint64_t index, const bj::value& page, bool reused) {
  return SlotPage{.index = index,
                  .name = riot::text_rule(member(page, "name")),
                  .perkIds = selected_perk_ids(page),
                  .id = riot::int_rule(member(page, "id")),
                  .primaryStyleId = riot::int_rule(member(page, "primaryStyleId")),
                  .subStyleId = riot::int_rule(member(page, "subStyleId")),
                  .reused = reused};
}

std::string perks_text(const SlotPage& page) {
  // The key names are the slot's, not the page's: perkStyle and perkSubStyle carry the primary and
  // sub style ids.
  bj::array ids(page.perkIds.begin(), page.perkIds.end());
  return json::write(bj::object{{"perkIds", std::move(ids)},
                                {"perkStyle", page.primaryStyleId},
                                {"perkSubStyle", page.subStyleId}});
}

bool read_page_validity(std::string_view perks, const bj::value& pages) {
  // Unparseable text or a page list that is not an array means not valid.
  auto parsed = json::read_strict(perks);
  if (!parsed || !pages.is_array()) return false;
  auto style = riot::int_rule(member(*parsed, "perkStyle"));
  auto sub_style = riot::int_rule(member(*parsed, "perkSubStyle"));
  auto ids = read_perk_ids(perks);
  for (const auto& page : pages.get_array()) {
    if (riot::int_rule(member(page, "primaryStyleId")) != style) continue;
    if (riot::int_rule(member(page, "subStyleId")) != sub_style) continue;
    auto selected = selected_perk_ids(page);
    // The first page with the same styles whose selected ids form a leading part of the slot's ids
    // decides the answer through its isValid flag.
    if (selected.size() > ids.size() || !std::equal(selected.begin(), selected.end(), ids.begin())) continue;
    return riot::flag_rule(member(page, "isValid"));
  }
  return false;
}

bool put_back_changed(const bj::value& before, bj::object& after, const std::vector<std::string_view>& members) {
  auto changed = std::ranges::any_of(members, [&](std::string_view key) {
    const auto* was = member(before, key);
    const auto* now = after.if_contains(key);
    // A key present on one side only, or present on both with different values, counts as changed.
    return (was == nullptr) != (now == nullptr) || (was && *was != *now);
  });
  if (!changed) return false;
  for (auto key : members) {
    const auto* was = member(before, key);
    // Every listed key is restored, not only the changed ones; a key missing before becomes null.
    after[key] = was ? *was : bj::value(nullptr);
  }
  return true;
}

}  // namespace tarnwick
