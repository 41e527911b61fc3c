#pragma once
// The service account once a sign-in has stored a session: asking the server
// who is signed in, registering the player's Riot ID and signing out. Each
// sends the stored token directly, whatever its kind; none goes through the
// service request routine.
#include <chrono>
#include <string>

#include "auth/account_records.hpp"
#include "net/http_client.hpp"
#include "platform/credential_store.hpp"
#include "runtime/async_mutex.hpp"
#include "runtime/task.hpp"
#include "server/server_session.hpp"
#include "core/result.hpp"

namespace tarnwick {

inline constexpr std::chrono::seconds kAuthStatusTimeout{15};
inline constexpr std::chrono::seconds kRiotIdTimeout{15};
inline constexpr std::chrono::seconds kSignOutTimeout{10};

// What the account calls work with; everything outlives the call.
struct AccountContext {
  Runtime& runtime;  // its blocking pool does the credential store's work
  net::HttpClient& http;
  ServerSession& session;
  platform::CredentialStore& credentials;
  AsyncMutex& account_lock;  // AuthSession's: every call below holds it throughout
};

// thread: runtime. Who is signed in; always an AuthState. Without a stored
// session: signed out, no request. Otherwise the token rule installs (or
// drops) the bearer token first, then "/auth/status" decides: a usable 2xx
// updates the record, a 401 forgets the session, anything else falls back to
// the stored record (offline when the server could not confirm it).
Task<AuthState> current_auth_state(AccountContext context);

// thread: runtime. Registers `riot_id` (trimmed of white space, otherwise
// sent as typed) and answers the AuthState of the updated record.
Task<Result<AuthState>> submit_riot_id(AccountContext context, std::string riot_id);

// thread: runtime. Tells the server (its answer does not matter), then
// forgets the stored session and the bearer token.
Task<void> sign_out(AccountContext context);

}  // namespace tarnwick
