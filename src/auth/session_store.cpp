/*
 * Reads and writes the stored session record through the credential store, falling back once to
 * the earlier target name and moving a record found there over to the current one.
 */
#include "auth/session_store.hpp"

#include "core/text/unicode.hpp"

namespace tarnwick {

std::optional<std::string> read_credential(platform::CredentialStore& store, std::string_view target) {
  auto bytes = store.read(target);
  if (!bytes || !text::is_valid_utf8(*bytes)) return std::nullopt;
  return bytes;
}

std::optional<Stored> load_session(platform::CredentialStore& store) {
  // A present but unparsable record under the current target ends the load with nothing. The
  // previous target is consulted only when the current one has no readable UTF-8 text.
  if (auto text = read_credential(store, kSessionTarget)) {
    auto stored = read_stored(*text);
    if (!stored) return std::nullopt;
    return std::move(*stored);
  }
  auto previous = read_credential(store, kPreviousSessionTarget);
  if (!previous) return std::nullopt;
  auto stored = read_stored(*previous);
  if (!stored) return std::nullopt;
  // The move is tried again on the next load when this write fails.
  if (save_session(store, *previous)) store.remove(kPreviousSessionTarget);
  return std::move(*stored);
}

Result<void> save_session(platform::CredentialStore& store, std::string_view text) {
  auto written = store.write(kSessionTarget, kCredentialUser, text);
  if (!written) return fail("Couldn't save the session in the system keyring: " + written.error());
  return {};
}

Result<void> store_session(platform::CredentialStore& store, const Stored& stored) {
  return save_session(store, write_stored(stored));
}

void delete_session(platform::CredentialStore& store) {
  // Removing both names keeps load_session from bringing back an old record from the previous
  // target after the session is deleted.
  store.remove(kSessionTarget);
  store.remove(kPreviousSessionTarget);
}

}  // namespace tarnwick
