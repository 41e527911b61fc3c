#pragma once
// Self-update: one check for a newer release at start, and installing the
// release it found. The page reaches both through the update commands
// (app/commands/update_commands).
#include <memory>
#include <optional>

#include "app/app_handle.hpp"
#include "app/update/release.hpp"
#include "app/update/update_state.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

// thread: main. The last step of set-up: runs check_for_update once as a
// detached task.
void spawn_update_check(std::shared_ptr<UpdateState> update);

// thread: runtime. Fetches the manifest; a newer release is kept in
// `pending_release` and announced with "update-available". Every failure is
// silent, and without a manifest address or a key nothing is asked.
Task<void> check_for_update(std::shared_ptr<UpdateState> update);
// The same for the state `app` registered (none yet: nothing is asked).
Task<void> check_for_update(const AppHandle& app);

// thread: any. The release held for the page, or nothing.
std::optional<Release> pending_release(const UpdateState& update);

// thread: runtime. Downloads the held release, checks its minisign
// signature, puts it in place of the program file and restarts; answers only
// on failure ("No update available", "Update failed: {}", or, for a copy
// installed for all users, which this user cannot replace, a text that sends
// them to the package manager or the install command). A failed install
// keeps the release so the user can try again.
Task<Result<void>> install_pending_update(std::shared_ptr<UpdateState> update);

}  // namespace tarnwick
