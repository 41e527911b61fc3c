#pragma once
// The one road to a game's match record for the game screens: a current
// record from the match cache, else Riot's document, and for the program's
// own player the League client's own history when Riot cannot help.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "games/game_sources.hpp"
#include "core/riot/match_summary.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

// thread: runtime. A cached record that is full and of version 2 or more is
// answered as it is. Otherwise Riot is asked; when that fails, an older
// cached record is answered instead (rebuilt first from the League client
// when it is below version 2, the player is the own one and the client is
// signed in to the settings' Riot ID), and with nothing cached a NOT_FOUND
// for the own player runs a client-history import and answers what it
// brought. Errors: "Invalid id", "Unknown platform", "Could not read match
// data", or the pass-through's text (such as "NOT_FOUND").
Task<Result<MatchSummary>> load_game_summary(GameSources sources, std::string platform, std::string puuid,
                                             std::string match_id);

// The game number in a match id: the text after its last "_" (the whole id
// without one) as a signed 64-bit decimal, an optional sign first.
// Thread-agnostic.
std::optional<std::int64_t> game_number_of(std::string_view match_id);

}  // namespace tarnwick
