#pragma once
// The progress page's and the compare view's commands: the rows and the
// older-games job, the comparison job and the view of both players.
#include "app/command.hpp"

namespace tarnwick {

// thread: main (direct rows). Answer the job's JobProgress or the error text.
Reply compare_state_command(const CommandCall& call);
Reply start_load_older_command(const CommandCall& call);
Reply start_compare_command(const CommandCall& call);

// thread: runtime (task rows).
Task<Reply> get_progress_command(CommandCall call);
Task<Reply> compare_view_command(CommandCall call);

}  // namespace tarnwick
