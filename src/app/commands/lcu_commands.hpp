#pragma once
// The page's three League-client commands.
#include "app/command.hpp"

namespace tarnwick {

// thread: main. Direct: the live state as it stands.
Reply lcu_status_command(const CommandCall& call);
// task: spells [first, second] → [spell1Id, spell2Id] as the client holds them.
Task<Reply> apply_champ_select_spells_command(CommandCall call);
// task: the running game's LiveStats.
Task<Reply> get_live_stats_command(CommandCall call);

}  // namespace tarnwick
