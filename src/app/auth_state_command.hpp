#pragma once
// The page's question "who is signed in?", asked at start and whenever it
// needs a fresh answer. It is also how a run first gets its bearer token out
// of the credential store.
#include <chrono>

#include "app/command.hpp"

namespace tarnwick {

inline constexpr std::chrono::seconds kAuthStatusTimeout{15};

// Task: no arguments; always answers an AuthState. Without a stored session:
// signed out, no request. Otherwise the token rule installs (or drops) the
// bearer token first, then "/auth/status" decides: a usable 2xx updates the
// record, a 401 forgets the session, anything else falls back to the stored
// record (offline when the server could not confirm it).
Task<Reply> auth_state(CommandCall call);

}  // namespace tarnwick
