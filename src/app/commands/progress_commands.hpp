#pragma once
// The progress page's and the compare view's commands: the rows and the
// older-games job, the comparison job and the view of both players.
#include <cstdint>
#include <optional>
#include <string>

#include "app/command.hpp"
#include "app/commands/performance_commands.hpp"

namespace tarnwick {

struct StartCompareArgs {
  CheckedValue<&check_perf_player_arg> player;
};
BOOST_DESCRIBE_STRUCT(StartCompareArgs, (), (player))

// thread: main (at-once rows). Answer the job's JobProgress or the error text.
Reply compare_state_command(const CommandCall& call);
Reply start_load_older_command(const CommandCall& call);
Reply start_compare_command(const Call<StartCompareArgs>& call);

struct CompareViewArgs {
  std::string puuid;
  std::optional<std::string> role;
  std::int64_t champion;
};
BOOST_DESCRIBE_STRUCT(CompareViewArgs, (), (puuid, role, champion))

// thread: runtime (task rows).
Task<Reply> get_progress_command(CommandCall call);
Task<Reply> compare_view_command(Call<CompareViewArgs> call);

}  // namespace tarnwick
