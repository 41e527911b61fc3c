/*
 * Decides whether a build is tank, AD or AP by counting items by their tags and matching the
 * keystone rune against fixed id lists, and writes the reason as text. completed_items counts
 * finished items by price and tags. champion_type_class is the fallback when no build decides,
 * using the champion's tags and damage type. Item facts come from the ItemTable helpers, so an id
 * the table lacks counts as untagged and priced 0.
 */
#include "tips/build_class.hpp"

#include <algorithm>
#include <array>

namespace tarnwick {

namespace {

// A keystone in none of the lists yields no class.
std::optional<BuildClass> keystone_class(std::int64_t keystone) {
  constexpr std::array<std::int64_t, 4> ad = {8005, 8008, 8010, 8021};
  constexpr std::array<std::int64_t, 4> ap = {8128, 8214, 8229, 8230};
  constexpr std::array<std::int64_t, 3> tank = {8437, 8439, 8465};
  if (std::ranges::find(ad, keystone) != ad.end()) return BuildClass::AD;
  if (std::ranges::find(ap, keystone) != ap.end()) return BuildClass::AP;
  if (std::ranges::find(tank, keystone) != tank.end()) return BuildClass::Tank;
  return std::nullopt;
}

const char* reason_name(BuildClass c) {
  return c == BuildClass::Tank ? "tank" : c == BuildClass::AD ? "AD" : "AP";
}

}  // namespace

std::size_t completed_items(const std::vector<std::int64_t>& items, const ItemTable& item_info) {
  return std::ranges::count_if(items, [&](std::int64_t id) {
    return find_item(item_info, id) && item_gold(item_info, id) >= 2000 &&
           !has_any_tag(item_info, id, {"Boots", "Consumable", "Trinket"});
  });
}

std::optional<std::pair<BuildClass, std::string>> classify_build(std::optional<std::int64_t> keystone,
                                                                 const std::vector<std::int64_t>& items,
                                                                 const ItemTable& item_info) {
  std::size_t ap = 0, ad = 0, tank = 0;
  for (auto id : items) {
    // An item tagged both SpellDamage and Damage counts as AP only. An item with no matching tag,
    // or one unknown to the table, counts for nothing.
    if (has_any_tag(item_info, id, {"Boots", "Consumable", "Trinket"})) continue;
    bool spell = has_any_tag(item_info, id, {"SpellDamage"});
    bool damage = has_any_tag(item_info, id, {"Damage", "CriticalStrike"});
    if (spell) ++ap;
    else if (damage) ++ad;
    else if (has_any_tag(item_info, id, {"Health", "Armor", "SpellBlock"})) ++tank;
  }
  bool has_keystone = keystone && *keystone > 0;
  auto from_keystone = has_keystone ? keystone_class(*keystone) : std::nullopt;

  // The keystone only breaks ties. With ap=2, ad=2 and an AD keystone, AD wins; with ap=3, ad=2
  // the keystone is ignored and AP wins. Without a keystone, ties go to AP, then AD, then tank.
  std::size_t most = std::max({ap, ad, tank});
  BuildClass chosen;
  // With no counted items, only the keystone can decide.
  if (most == 0) {
    if (!from_keystone) return std::nullopt;
    chosen = *from_keystone;
  } else {
    auto count_of = [&](BuildClass c) { return c == BuildClass::AP ? ap : c == BuildClass::AD ? ad : tank; };
    if (from_keystone && count_of(*from_keystone) == most) chosen = *from_keystone;
    else chosen = ap == most ? BuildClass::AP : ad == most ? BuildClass::AD : BuildClass::Tank;
  }

  std::string reason;
  if (has_keystone) reason = "keystone " + std::to_string(*keystone);
  std::size_t count = chosen == BuildClass::AP ? ap : chosen == BuildClass::AD ? ad : tank;
  // Example: keystone 8010 with two AD items gives "keystone 8010 + 2 AD items". A keystone
  // outside the lists still appears in the reason when items decide.
  if (count > 0) {
    if (!reason.empty()) reason += " + ";
    reason += std::to_string(count) + " " + reason_name(chosen) + (count == 1 ? " item" : " items");
  }
  return std::pair{chosen, std::move(reason)};
}

BuildClass champion_type_class(const std::vector<std::string>& tags, const std::string& damage_type) {
  // The first tag outranks the damage type only when it is Tank. An empty or other damage type
  // falls back to the first tag, and then to AD.
  std::string_view first = tags.empty() ? std::string_view{} : std::string_view(tags.front());
  if (first == "Tank") return BuildClass::Tank;
  if (damage_type == "AP") return BuildClass::AP;
  if (damage_type == "AD") return BuildClass::AD;
  if (first == "Mage" || first == "Support") return BuildClass::AP;
  return BuildClass::AD;
}

}  // namespace tarnwick
