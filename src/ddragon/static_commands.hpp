#pragma once
// The page's static-data command.
#include "app/command.hpp"

namespace tarnwick {

// task: the current game version's StaticData, or the loader's error text.
Task<Reply> get_static(CommandCall call);

}  // namespace tarnwick
