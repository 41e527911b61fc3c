#pragma once
// The service account once a sign-in has stored a session: registering the
// player's Riot ID and signing out. Both send the stored token directly,
// whatever its kind; they do not go through the service request routine.
#include "app/command.hpp"

namespace tarnwick {

inline constexpr std::chrono::seconds kRiotIdTimeout{15};
inline constexpr std::chrono::seconds kSignOutTimeout{10};

// Task: riotId (trimmed of white space, otherwise sent as typed). Answers the
// AuthState of the updated record.
Task<Reply> submit_riot_id(CommandCall call);

// Task: tells the server (its answer does not matter), then forgets the
// session, the bearer token and the request cache's memory. Answers null.
Task<Reply> sign_out(CommandCall call);

}  // namespace tarnwick
