#pragma once
// The settings commands: reading them, changing who the program shows and
// which service it asks, and the adoption of the League client's player as
// the identity.
#include <functional>

#include "app/command.hpp"
#include "lcu/lcu_summoner.hpp"

namespace tarnwick {

// thread: main. Inline: the Settings as they stand.
Reply get_settings(const CommandCall& call);

// thread: main. Direct: serverUrl. Checks the address, saves it, and points
// the service session at it. Answers the new Settings.
Reply set_server(const CommandCall& call);

// thread: runtime. Task: serverUrl. GET {url}/health within 10 s; null for a
// 2xx. Stores nothing and raises no status event.
Task<Reply> test_server(CommandCall call);

// thread: runtime. Task: riotId, platform. Looks the account up and stores it
// as the identity. Answers the new Settings.
Task<Reply> set_identity(CommandCall call);

// Where the League client's current player comes from.
using CurrentPlayerSource = std::function<Task<Result<LcuSummoner>>()>;

// thread: runtime. While no identity is set, adopts the League client's
// player and announces it with "settings-changed". Every failure is silent.
Task<void> refresh_identity(AppHandle app, CurrentPlayerSource current_player);

}  // namespace tarnwick
