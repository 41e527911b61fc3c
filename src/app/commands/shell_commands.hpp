#pragma once
// The command that hands a link to the desktop.
#include "app/command.hpp"

namespace tarnwick {

// thread: main. Inline: url. Opens an official patch-notes link in the
// user's browser; answers null.
Reply open_patch_notes(const CommandCall& call);

}  // namespace tarnwick
