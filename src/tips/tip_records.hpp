#pragma once
// The records of the matchup tips: what the page sends of a live game, what
// the rule engine is given, and the tips it answers.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/static_data/static_data.hpp"

namespace tarnwick {

enum class BuildClass { Tank = 0, AD = 1, AP = 2 };

// "tank", "ad" or "ap": the class as the answer writes it.
std::string_view class_text(BuildClass c);

// One enemy as the live stat tracker reads it from the running game.
struct LiveEnemy {
  std::int64_t championId = 0;
  std::vector<std::int64_t> items;
  std::int64_t kills = 0;
  std::int64_t deaths = 0;
  std::int64_t assists = 0;
  std::int64_t level = 0;
};
BOOST_DESCRIBE_STRUCT(LiveEnemy, (), (championId, items, kills, deaths, assists, level))

struct LiveTipsInput {
  std::vector<std::int64_t> myItems;
  std::vector<LiveEnemy> enemies;
};
BOOST_DESCRIBE_STRUCT(LiveTipsInput, (), (myItems, enemies))

using ItemTable = std::unordered_map<std::string, ItemInfo>;

struct EnemyInfo {
  std::string key;   // Data Dragon's id ("DrMundo"); the champion lists match it exactly
  std::string name;  // display name, the only form shown in the reasons
  std::vector<std::string> tags;
  std::string damageType;  // op.gg's; only "AP" and "AD" count
  std::optional<LiveEnemy> live;
  std::int64_t championId = 0;
};

struct TipContext {
  std::optional<std::int64_t> laneOpponent;
  std::string classReason;
  std::vector<EnemyInfo> enemies;   // the page's order breaks every tie
  std::vector<std::int64_t> myItems;  // empty outside live games
  const ItemTable* item_info = nullptr;
  std::uint64_t enemyCount = 5;  // 1 to 5
  bool isMarksman = false;
  BuildClass buildClass = BuildClass::AD;
};

struct Tip {
  std::int64_t itemId = 0;
  std::vector<std::int64_t> enemies;  // champion ids
  std::string reason;
};
BOOST_DESCRIBE_STRUCT(Tip, (), (itemId, enemies, reason))

struct MatchupTips {
  BuildClass buildClass = BuildClass::AD;
  std::string classReason;
  std::vector<Tip> tips;  // at most three, in the order of the rules
};

// {"class", "classReason", "tips"}; each tip {"itemId", "enemies", "reason"}.
boost::json::value matchup_tips_json(const MatchupTips& tips);

// Item facts; an id the table lacks has gold 0 and no tags.
std::int64_t item_gold(const ItemTable& items, std::int64_t id);
bool has_any_tag(const ItemTable& items, std::int64_t id, std::initializer_list<std::string_view> tags);
const ItemInfo* find_item(const ItemTable& items, std::int64_t id);

}  // namespace tarnwick
