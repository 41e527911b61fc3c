#pragma once
// op.gg's recommended build for one champion in one lane and game mode,
// read from the champion-analysis tool into the record the page shows.
#include <boost/describe/class.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "opgg/mcp_client.hpp"
#include "core/opgg/readers.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct BuildRunes {
  std::int64_t primaryStyle = 0;
  std::int64_t subStyle = 0;
  std::vector<std::int64_t> primary;
  std::vector<std::int64_t> secondary;
  std::vector<std::int64_t> shards;
  double winRate = 0;
  double pickRate = 0;
  std::int64_t games = 0;
};
BOOST_DESCRIBE_STRUCT(BuildRunes, (), (primaryStyle, subStyle, primary, secondary, shards, winRate, pickRate, games))

using BuildChoice = ChoiceRow;

// One champion a build is weak or strong against.
struct Matchup {
  std::int64_t championId = 0;
  std::string name;
  double myWinRate = 0;
  std::int64_t games = 0;
};
BOOST_DESCRIBE_STRUCT(Matchup, (), (championId, name, myWinRate, games))

struct Build {
  std::int64_t championId = 0;
  std::string position;
  std::string mode;
  std::optional<std::int64_t> tier;
  std::optional<std::int64_t> rank;
  std::optional<double> winRate;
  std::optional<double> pickRate;
  std::optional<double> banRate;
  std::optional<std::int64_t> games;
  std::optional<BuildRunes> runes;
  std::vector<std::int64_t> spells;
  std::optional<BuildChoice> starter;
  std::optional<BuildChoice> boots;
  std::optional<BuildChoice> core;
  std::vector<BuildChoice> fourth;
  std::vector<BuildChoice> fifth;
  std::vector<BuildChoice> sixth;
  std::vector<std::string> skillOrder;
  std::vector<std::string> skillMax;
  std::vector<Matchup> weakAgainst;
  std::vector<Matchup> strongAgainst;
  std::optional<std::string> note;
};
BOOST_DESCRIBE_STRUCT(Build, (),
                      (championId, position, mode, tier, rank, winRate, pickRate, banRate, games, runes, spells,
                       starter, boots, core, fourth, fifth, sixth, skillOrder, skillMax, weakAgainst, strongAgainst,
                       note))

inline constexpr std::chrono::seconds kBuildLifetime{3600};

// The build read from op.gg's answer (its value with "data"); missing or
// malformed parts give nulls, zeros and empty lists.
Build read_build(const boost::json::value& data, std::int64_t champion_id, std::string position, std::string mode);

// thread: runtime. Fails with "Unknown position or game mode" before any
// request, "op.gg returned no data for this champion and lane", or the op.gg
// client's text. `champion_key` is Data Dragon's id (MonkeyKing).
Task<Result<Build>> opgg_champion_build(OpggClient& client, std::string champion_key, std::string position,
                                        std::string mode, std::int64_t champion_id);

}  // namespace tarnwick
