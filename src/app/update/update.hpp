#pragma once
// Self-update: one check for a newer release at start, and the commands with
// which the page learns of it and has it installed.
#include <optional>

#include "app/command.hpp"
#include "app/update/release.hpp"
#include "app/update/self_replace.hpp"
#include "runtime/guarded.hpp"

namespace tarnwick {

// The updater's state: the newer release found at start (taken out while it
// is installed) and where an update goes. Each behind its own lock.
struct UpdateState {
  Guarded<std::optional<Release>> pending_release;
  Guarded<UpdateTarget> target;  // set-up installs the real one; tests redirect it
};

// thread: main. The last step of set-up: runs check_for_update once as a
// detached task.
void spawn_update_check(const AppHandle& app);

// thread: runtime. Fetches the manifest; a newer release is kept in
// `pending_release` and announced with "update-available". Every failure is
// silent.
Task<void> check_for_update(AppHandle app);

// thread: main. Direct command: {"version", "notes"} of the held release, or
// null.
Reply pending_update(const CommandCall& call);

// thread: runtime. Task command: downloads the held release, checks its
// minisign signature, puts it in place of the program file and restarts;
// answers only on failure ("No update available", "Update failed: {}", or,
// for a copy installed for all users, which this user cannot replace, a text
// that sends them to the package manager or the install command). A failed
// install keeps the release so the user can try again.
Task<Reply> install_update(CommandCall call);

}  // namespace tarnwick
