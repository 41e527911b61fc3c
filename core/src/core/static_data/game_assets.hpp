#pragma once
// Names and icons for one game's detail view and damage breakdown: Arena
// augments (CommunityDragon) and a champion's abilities (Data Dragon).
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnwick {

struct Augment {
  std::string name;
  std::string icon;  // "/cdragon/..." for the image scheme, or empty

  friend bool operator==(const Augment&, const Augment&) = default;
};
BOOST_DESCRIBE_STRUCT(Augment, (), (name, icon))

// Augment id as decimal text -> augment; entry order not defined.
using AugmentMap = std::unordered_map<std::string, Augment>;

struct Spell {
  std::string key;   // "Q", "W", "E" or "R"
  std::string id;    // Data Dragon spell id
  std::string name;  // display name
  std::string icon;  // "/cdn/{version}/img/spell/{file}"

  friend bool operator==(const Spell&, const Spell&) = default;
};
BOOST_DESCRIBE_STRUCT(Spell, (), (key, id, name, icon))

struct ChampionSpells {
  std::vector<Spell> spells;  // Q, W, E, R
  std::string passive_name;
  std::string passive_icon;  // "/cdn/{version}/img/passive/{file}"

  friend bool operator==(const ChampionSpells&, const ChampionSpells&) = default;
};
BOOST_DESCRIBE_STRUCT(ChampionSpells, (), (spells, passive_name, passive_icon))

// CommunityDragon's cherry-augments.json (an array) to the augment map; any
// other document gives an empty map.
AugmentMap parse_augments(const boost::json::value& document);

// The champion's "spells" value paired with Q, W, E, R (at most four); a
// missing or non-array value gives none.
std::vector<Spell> parse_champion_spells(const boost::json::value* spells, std::string_view version);

}  // namespace tarnwick
