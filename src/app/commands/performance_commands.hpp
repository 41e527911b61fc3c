#pragma once
// The Performance screen's commands: the refresh's state and start, one
// game's op.gg average, and the service's rank history and compare opt-in.
#include <boost/json/value.hpp>

#include <optional>
#include <string>

#include "app/command.hpp"

namespace tarnwick {

// The argument check of `player` (object or array of three texts).
Result<void> check_perf_player_arg(const boost::json::value& value);

// The player a Performance command is about; none: the signed-in one.
struct PerfPlayerArgs {
  std::optional<CheckedValue<&check_perf_player_arg>> player;
};
BOOST_DESCRIBE_STRUCT(PerfPlayerArgs, (), (player))

// thread: main (at-once rows). Answer the PerformanceState or the error
// text; a stored report not yet in memory is read on the blocking pool and
// the answer comes from a task.
InlineAnswer get_performance_state_command(const Call<PerfPlayerArgs>& call);
InlineAnswer start_performance_refresh_command(const Call<PerfPlayerArgs>& call);

struct GameBenchArgs {
  std::string platform;
  std::string puuid;
  std::int64_t championId;
  std::string position;
};
BOOST_DESCRIBE_STRUCT(GameBenchArgs, (), (platform, puuid, championId, position))

struct CompareOptInArgs {
  std::optional<bool> on;
};
BOOST_DESCRIBE_STRUCT(CompareOptInArgs, (), (on))

// thread: runtime (task rows).
Task<Reply> get_game_bench_command(Call<GameBenchArgs> call);
Task<Reply> get_rank_history_command(CommandCall call);
Task<Reply> compare_friends_command(CommandCall call);
Task<Reply> compare_opt_in_command(Call<CompareOptInArgs> call);

}  // namespace tarnwick
