#pragma once
// The commands of builds, lane meta, matchup tips, tier list and patch
// changes: each reads its arguments and calls its service with what it
// takes from the application state.
#include "app/command.hpp"

namespace tarnwick {

// task: op.gg's build for {championId, position, mode}.
Task<Reply> get_build(CommandCall call);
// task: op.gg's lane statistics of the five lanes.
Task<Reply> get_lane_meta(CommandCall call);
// task: at most three itemisation tips against the enemy team.
Task<Reply> get_matchup_tips(CommandCall call);
// task: the service's tier list of one role.
Task<Reply> get_tierlist(CommandCall call);
// task: the service's summary of the current patch's changes.
Task<Reply> get_patch_changes(CommandCall call);

// The shape check of get_matchup_tips' "live" argument.
Result<void> check_live_tips_input(const boost::json::value& value);

}  // namespace tarnwick
