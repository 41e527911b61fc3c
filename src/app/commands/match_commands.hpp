#pragma once
// The match data commands: id pages, match records, history pages and the
// players seen in cached games.
#include "app/command.hpp"

namespace tarnwick {

// thread: runtime (task rows). Each answers compact JSON or the service's error text.
Task<Reply> get_match_ids_command(CommandCall call);
Task<Reply> get_matches_command(CommandCall call);
Task<Reply> get_history_command(CommandCall call);
Task<Reply> seen_players_command(CommandCall call);

}  // namespace tarnwick
