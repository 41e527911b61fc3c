#pragma once
// The player commands: profile, ranked entries, Riot-ID lookup and search.
#include "app/command.hpp"

namespace tarnwick {

// thread: runtime (task rows). Each answers compact JSON or the error text unchanged.
Task<Reply> get_profile_command(CommandCall call);
Task<Reply> get_ranks_command(CommandCall call);
Task<Reply> lookup_player_command(CommandCall call);
Task<Reply> search_players_command(CommandCall call);

}  // namespace tarnwick
