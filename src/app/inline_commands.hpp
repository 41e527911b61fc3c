#pragma once
// Commands answered inside the dispatcher on the calling thread.
#include "app/command.hpp"

namespace tarnwick {

Reply get_settings(const CommandCall& call);
Reply open_patch_notes(const CommandCall& call);

}  // namespace tarnwick
