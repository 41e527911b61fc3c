#pragma once
// The damage breakdown of one player in one match. Members carry the JSON
// keys, in JSON order.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

// All the damage entries merged under one source: the labels are those of
// the first entry merged, the amounts their sums.
struct DamageRow {
  std::string kind;
  std::string slot;
  std::string name;
  std::string icon;
  std::int64_t championId = 0;
  std::int64_t physical = 0;
  std::int64_t magic = 0;
  std::int64_t trueDmg = 0;
  std::int64_t total = 0;

  friend bool operator==(const DamageRow&, const DamageRow&) = default;
};
BOOST_DESCRIBE_STRUCT(DamageRow, (), (kind, slot, name, icon, championId, physical, magic, trueDmg, total))

// One champion's share of a side: the dealer on the taken side, the victim
// on the dealt side.
struct DamageGroup {
  std::int64_t championId = 0;
  std::int64_t total = 0;
  std::vector<DamageRow> rows;

  friend bool operator==(const DamageGroup&, const DamageGroup&) = default;
};
BOOST_DESCRIBE_STRUCT(DamageGroup, (), (championId, total, rows))

struct DamageSide {
  std::int64_t total = 0;
  std::uint64_t fights = 0;
  std::vector<DamageRow> totals;
  std::vector<DamageGroup> groups;
  std::vector<DamageRow> structures;

  friend bool operator==(const DamageSide&, const DamageSide&) = default;
};
BOOST_DESCRIBE_STRUCT(DamageSide, (), (total, fights, totals, groups, structures))

// `taken`: the fights the player died in; `dealt`: enemy deaths carrying the
// player's champion damage. Either may be absent.
struct DamageBreakdown {
  std::optional<DamageSide> taken;
  std::optional<DamageSide> dealt;

  friend bool operator==(const DamageBreakdown&, const DamageBreakdown&) = default;
};
BOOST_DESCRIBE_STRUCT(DamageBreakdown, (), (taken, dealt))

}  // namespace tarnwick
