#pragma once
// The user's credential store: small secrets kept by the desktop's keyring
// under a target name, surviving restarts. The back end sees only this
// interface; the Secret Service implementation lives with the platform code.
// Nothing here ever writes a secret to a plain file.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace tarnwick::platform {

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // thread: any; may block on the keyring (call it from the blocking pool).
  // The stored bytes, exactly as written; nothing when the target holds
  // nothing or cannot be read (the reason is not reported).
  virtual std::optional<std::string> read(std::string_view target) = 0;
  // Replaces whatever the target holds. The error is the store's own
  // description of the failure, for the caller to put into its message.
  virtual Result<void> write(std::string_view target, std::string_view user, std::string_view secret) = 0;
  // Deleting a target that holds nothing is no error; failures are silent.
  virtual void remove(std::string_view target) = 0;
};

// Keeps the secrets in this process only: for hosts without a keyring (the
// browser-test harness) and for a desktop without a Secret Service, where a
// session then lasts until the program ends.
std::shared_ptr<CredentialStore> make_run_only_credential_store();

}  // namespace tarnwick::platform
