#pragma once
// The compact static data of one game version: names by id, champion class
// tags, item tags, prices, recipes and cleaned descriptions, and the rune
// trees. Its JSON form (snake_case keys) is compact.json and the static-data
// answer. The maps are hash maps: their entry order is not defined.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnwick {

struct Named {
  std::string id;    // Data Dragon id, also the image file's base name
  std::string name;  // display name

  friend bool operator==(const Named&, const Named&) = default;
};
BOOST_DESCRIBE_STRUCT(Named, (), (id, name))

struct Rune {
  std::string name;
  std::string icon;  // relative to Data Dragon's "/cdn/img/"

  friend bool operator==(const Rune&, const Rune&) = default;
};
BOOST_DESCRIBE_STRUCT(Rune, (), (name, icon))

struct Tree {
  std::int64_t id = 0;
  std::vector<std::vector<std::int64_t>> rows;  // per slot, the rune ids; keystones first

  friend bool operator==(const Tree&, const Tree&) = default;
};
BOOST_DESCRIBE_STRUCT(Tree, (), (id, rows))

struct ItemInfo {
  std::vector<std::string> tags;
  std::int64_t gold = 0;            // total price
  std::vector<std::int64_t> from;  // component item ids
  std::string desc;                 // cleaned description, at most 500 characters

  friend bool operator==(const ItemInfo&, const ItemInfo&) = default;
};
BOOST_DESCRIBE_STRUCT(ItemInfo, (), (tags, gold, from, desc))

struct StaticData {
  std::string version;
  std::unordered_map<std::string, Named> champions;  // by champion key ("266")
  std::unordered_map<std::string, std::string> items;  // item id -> name
  std::unordered_map<std::string, Named> spells;     // by summoner spell key ("4")
  std::unordered_map<std::string, Rune> runes;       // rune and rune-tree ids
  std::vector<Tree> trees;                           // the file's order
  std::unordered_map<std::string, std::vector<std::string>> champion_tags;
  std::unordered_map<std::string, ItemInfo> item_info;

  friend bool operator==(const StaticData&, const StaticData&) = default;
};
BOOST_DESCRIBE_STRUCT(StaticData, (),
                      (version, champions, items, spells, runes, trees, champion_tags, item_info))

// A stored record may lack these (read back empty; the loader rebuilds it).
constexpr std::array<std::string_view, 3> json_defaulted_keys(const StaticData*) {
  return {"trees", "champion_tags", "item_info"};
}

// Builds the record from the parsed champion.json, item.json, summoner.json
// and runesReforged.json of one version. Never fails: a file of the wrong
// shape contributes nothing.
StaticData compact_static_data(std::string version, const boost::json::value& champions,
                               const boost::json::value& items, const boost::json::value& spells,
                               const boost::json::value& runes);

// An item description as plain text: tags dropped (line breaks for br, li and
// /stats tags), lines trimmed, blank lines dropped, at most 500 characters.
std::string clean_item_description(std::string_view html);

}  // namespace tarnwick
