#pragma once
// The sign-in state of the process: the keyring that keeps the stored
// session, and the signal cancel_sign_in fires. The bearer token itself lives
// in the ServerSession, which every service request reads. One per process,
// built by set-up.
#include <memory>

#include "auth/wake_all_signal.hpp"
#include "platform/credential_store.hpp"
#include "runtime/async_mutex.hpp"

namespace tarnwick {

struct AuthSession {
  explicit AuthSession(std::shared_ptr<platform::CredentialStore> store) : credentials(std::move(store)) {}

  // The host's keyring, else one that keeps the session for this run only.
  // Every call may block: tasks use it from the blocking pool.
  const std::shared_ptr<platform::CredentialStore> credentials;
  // Wakes every sign-in waiting for its callback; thread: any.
  WakeAllSignal sign_in_cancel;
  // One account change at a time: auth_state, submit_riot_id, sign_out and
  // the end of a sign-in each hold it from reading the stored session to
  // storing (or forgetting) it, so a late server reply cannot bring back a
  // session the user has signed out of meanwhile.
  AsyncMutex account_lock;
};

}  // namespace tarnwick
