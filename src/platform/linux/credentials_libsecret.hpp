#pragma once
// The credential store on the desktop's Secret Service (GNOME Keyring,
// KWallet...), through libsecret.
#include <memory>

#include "platform/credential_store.hpp"

namespace tarnwick::platform {

// Each target is one item of the default collection, found by its "target"
// attribute. Where no Secret Service can be reached at all, the secrets
// written in this run are kept in memory until the program ends, so signing
// in still works; they are never written to a plain file.
std::shared_ptr<CredentialStore> libsecret_credential_store();

}  // namespace tarnwick::platform
