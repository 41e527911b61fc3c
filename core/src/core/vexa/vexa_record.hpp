#pragma once
// The records of the performance index, as the page and the stored reports
// read them. Members carry the JSON keys, in JSON order.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

// One of the eight areas; `score` is a whole number from 0 to 100.
struct Area {
  std::string key;
  std::string name;
  double score = 50;

  friend bool operator==(const Area&, const Area&) = default;
};
BOOST_DESCRIBE_STRUCT(Area, (), (key, name, score))

// How the player's game score after a loss compares with the one after a win.
struct Tilt {
  double dropPct = 0;
  std::uint64_t afterLossGames = 0;
  std::uint64_t afterWinGames = 0;
  std::string text;

  friend bool operator==(const Tilt&, const Tilt&) = default;
};
BOOST_DESCRIBE_STRUCT(Tilt, (), (dropPct, afterLossGames, afterWinGames, text))

// The index of one game or of a set of games. `tilt` and `tiltNote` are only
// filled by the index over games, and then exactly one of them is set.
struct Vexa {
  double overall = 50;
  std::vector<Area> areas;
  std::uint64_t games = 0;
  std::optional<Tilt> tilt;
  std::optional<std::string> tiltNote;

  friend bool operator==(const Vexa&, const Vexa&) = default;
};
BOOST_DESCRIBE_STRUCT(Vexa, (), (overall, areas, games, tilt, tiltNote))

// One game scored against its opponents and against the player's own games.
struct GameVexa {
  std::optional<Vexa> vexa;
  std::optional<std::string> note;
  std::string versus;  // "lane", "team", or empty when unscored
  std::optional<std::int64_t> opponentChampion;
  std::optional<Vexa> selfVexa;
  std::string selfBaseline;  // "champion", "role", "overall", or empty
  std::uint64_t selfGames = 0;

  friend bool operator==(const GameVexa&, const GameVexa&) = default;
};
BOOST_DESCRIBE_STRUCT(GameVexa, (), (vexa, note, versus, opponentChampion, selfVexa, selfBaseline, selfGames))

}  // namespace tarnwick
