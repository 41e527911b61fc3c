#pragma once
// The stored sign-in session: one credential "Tarnwick/session" holding the
// Stored record as compact UTF-8 JSON. A session left under the previous
// target name is moved over once. Every call may block on the keyring: the
// commands run them on the blocking pool.
#include <optional>
#include <string>
#include <string_view>

#include "auth/account_records.hpp"
#include "platform/credential_store.hpp"
#include "core/result.hpp"

namespace tarnwick {

inline constexpr std::string_view kSessionTarget = "Tarnwick/session";
// Where earlier versions kept the session.
inline constexpr std::string_view kPreviousSessionTarget = "Tarnwick/auth";
inline constexpr std::string_view kCredentialUser = "Tarnwick";

// The credential's text; nothing when it is absent, unreadable or not UTF-8.
std::optional<std::string> read_credential(platform::CredentialStore& store, std::string_view target);

// The stored record, or nothing (absent or not a valid record). Only when
// "Tarnwick/session" holds no readable text is the previous target read; a
// valid record found there is written over to "Tarnwick/session" byte for
// byte and the old credential deleted (kept when the write fails).
std::optional<Stored> load_session(platform::CredentialStore& store);

// Error: "Couldn't save the session in the system keyring: {detail}".
Result<void> save_session(platform::CredentialStore& store, std::string_view text);
Result<void> store_session(platform::CredentialStore& store, const Stored& stored);

// Both target names; failures are ignored.
void delete_session(platform::CredentialStore& store);

}  // namespace tarnwick
