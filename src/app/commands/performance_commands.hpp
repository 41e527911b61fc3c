#pragma once
// The Performance screen's commands: the refresh's state and start, one
// game's op.gg average, and the service's rank history and compare opt-in.
#include <boost/json/value.hpp>

#include "app/command.hpp"

namespace tarnwick {

// The argument check of `player` (object or array of three texts).
Result<void> check_perf_player_arg(const boost::json::value& value);

// thread: main (inline rows). Answer the PerformanceState or the error text.
// Inline; a stored report not yet in memory is read on the blocking pool
// and the answer comes from a task.
InlineAnswer get_performance_state_command(const CommandCall& call);
InlineAnswer start_performance_refresh_command(const CommandCall& call);

// thread: runtime (task rows).
Task<Reply> get_game_bench_command(CommandCall call);
Task<Reply> get_rank_history_command(CommandCall call);
Task<Reply> compare_friends_command(CommandCall call);
Task<Reply> compare_opt_in_command(CommandCall call);

}  // namespace tarnwick
