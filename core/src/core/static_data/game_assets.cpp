/*
 * Turns parsed JSON from the asset files into an augment map and a champion's ability list.
 * parse_augments walks an array of augment objects and keeps those with an exact integer id and a
 * name that passes name_rule. It rewrites each icon path through augment_icon.
 * parse_champion_spells pairs up to four spell entries with Q, W, E and R and builds each icon
 * path from the version and the entry's image file. Neither function fails: entries of the wrong
 * shape are skipped or give empty strings.
 */
#include "core/static_data/game_assets.hpp"

#include <array>

#include "core/riot/value_rules.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::member;
using riot::name_rule;

namespace {

constexpr std::string_view game_data_prefix = "/lol-game-data/assets/";

// CommunityDragon serves its files under lower-case paths.
std::string augment_icon(const bj::value* path) {
  // A missing, non-string or unprefixed path gives an empty icon. Example:
  // "/lol-game-data/assets/ASSETS/Foo.png" loses the prefix and becomes "/cdragon/assets/foo.png".
  if (!path || !path->is_string()) return {};
  std::string_view p = path->get_string();
  if (!p.starts_with(game_data_prefix)) return {};
  return "/cdragon/" + text::ascii_lower(p.substr(game_data_prefix.size()));
}

std::string text_at_full_image(const bj::value& v) {
  const auto* full = member(member(v, "image"), "full");
  // Anything other than a string under "image" then "full" gives an empty file name, so the spell
  // icon path then ends in "/img/spell/".
  return full && full->is_string() ? std::string(full->get_string()) : std::string();
}

}  // namespace

AugmentMap parse_augments(const bj::value& document) {
  AugmentMap out;
  const auto* list = document.if_array();
  if (!list) return out;
  out.reserve(list->size());
  for (const auto& e : *list) {
    if (!e.is_object()) continue;
    // An entry without an exact integer id or an accepted name is dropped. A repeated id keeps the
    // later entry, because insert_or_assign overwrites.
    auto id = riot::exact_i64(member(e, "id"));
    if (!id) continue;
    auto name = name_rule(member(e, "nameTRA"));
    if (!name) continue;
    out.insert_or_assign(std::to_string(*id), Augment{std::move(*name), augment_icon(member(e, "augmentSmallIconPath"))});
  }
  return out;
}

std::vector<Spell> parse_champion_spells(const bj::value* spells, std::string_view version) {
  static constexpr std::array<std::string_view, 4> letters = {"Q", "W", "E", "R"};
  std::vector<Spell> out;
  const auto* list = spells ? spells->if_array() : nullptr;
  if (!list) return out;
  // Entries past the fourth are ignored. A field that fails name_rule becomes an empty string
  // instead of dropping the spell, so the letters stay tied to positions.
  for (std::size_t i = 0; i < list->size() && i < letters.size(); ++i) {
    const bj::value& e = (*list)[i];
    Spell spell;
    spell.key = letters[i];
    spell.id = name_rule(member(e, "id")).value_or("");
    spell.name = name_rule(member(e, "name")).value_or("");
    spell.icon = "/cdn/" + std::string(version) + "/img/spell/" + text_at_full_image(e);
    out.push_back(std::move(spell));
  }
  return out;
}

}  // namespace tarnwick
