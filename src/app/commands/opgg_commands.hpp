#pragma once
// The commands of builds, lane meta, matchup tips, tier list and patch
// changes: each reads its arguments and calls its service with what it
// takes from the application state.
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/command.hpp"

namespace tarnwick {

// The shape check of get_matchup_tips' "live" argument.
Result<void> check_live_tips_input(const boost::json::value& value);

struct BuildArgs {
  std::int64_t championId;
  std::string position;
  std::string mode;
};
BOOST_DESCRIBE_STRUCT(BuildArgs, (), (championId, position, mode))

struct MatchupTipsArgs {
  std::int64_t championId;
  std::vector<std::int64_t> enemies;
  std::optional<std::int64_t> laneOpponent;
  std::optional<std::int64_t> keystone;
  std::vector<std::int64_t> buildItems;
  std::optional<CheckedRecord<&check_live_tips_input>> live;
};
BOOST_DESCRIBE_STRUCT(MatchupTipsArgs, (), (championId, enemies, laneOpponent, keystone, buildItems, live))

struct TierListArgs {
  std::string role;
};
BOOST_DESCRIBE_STRUCT(TierListArgs, (), (role))

// task: op.gg's build for the champion, position and mode.
Task<Reply> get_build(Call<BuildArgs> call);
// task: op.gg's lane statistics of the five lanes.
Task<Reply> get_lane_meta(CommandCall call);
// task: at most three itemisation tips against the enemy team.
Task<Reply> get_matchup_tips(Call<MatchupTipsArgs> call);
// task: the service's tier list of one role.
Task<Reply> get_tierlist(Call<TierListArgs> call);
// task: the service's summary of the current patch's changes.
Task<Reply> get_patch_changes(CommandCall call);

}  // namespace tarnwick
