#pragma once
// The game screens' commands: one game's detail, its damage breakdown, and
// the game a player is in right now.
#include "app/command.hpp"

namespace tarnwick {

// thread: runtime (task rows). Each answers compact JSON or its error text unchanged.
Task<Reply> get_game_command(CommandCall call);
Task<Reply> get_game_damage_command(CommandCall call);
Task<Reply> get_active_game_command(CommandCall call);

}  // namespace tarnwick
