#pragma once
// The sign-in state of the process: the keyring that keeps the stored
// session, and the signal cancel_sign_in fires. The bearer token itself lives
// in the ServerSession, which every service request reads. One per process,
// built by set-up.
#include <memory>

#include "auth/wake_all_signal.hpp"
#include "platform/credential_store.hpp"

namespace tarnwick {

struct AuthSession {
  explicit AuthSession(std::shared_ptr<platform::CredentialStore> store) : credentials(std::move(store)) {}

  // The host's keyring, else one that keeps the session for this run only.
  // Every call may block: tasks use it from the blocking pool.
  const std::shared_ptr<platform::CredentialStore> credentials;
  // Wakes every sign-in waiting for its callback; thread: any.
  WakeAllSignal sign_in_cancel;
};

}  // namespace tarnwick
