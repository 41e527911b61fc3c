#pragma once
// The update commands: the page learns of the release found at start and
// has it installed.
#include "app/command.hpp"

namespace tarnwick {

// thread: main. Answered at once: {"version", "notes"} of the held release, or
// null.
Reply pending_update(const CommandCall& call);

// thread: runtime. A task: installs the held release and restarts
// (app/update/update.hpp); answers only on failure.
Task<Reply> install_update(CommandCall call);

}  // namespace tarnwick
