#pragma once
// Sign-in with Discord through the service server. The program never talks
// to Discord: it opens the server's start page in the browser with a PKCE
// challenge and the port of a one-shot callback listener, and trades the code
// the browser brings back, with the verifier, for a session at the server.
#include <chrono>
#include <memory>

#include "auth/account_records.hpp"
#include "auth/wake_all_signal.hpp"
#include "cache/clock.hpp"
#include "core/result.hpp"
#include "net/http_client.hpp"
#include "platform/credential_store.hpp"
#include "platform/web_browser.hpp"
#include "runtime/async_mutex.hpp"
#include "runtime/task.hpp"
#include "server/server_session.hpp"

namespace tarnwick {

inline constexpr std::chrono::seconds kSignInLimit{300};
inline constexpr std::chrono::seconds kExchangeTimeout{20};

// What one sign-in works with; everything outlives the call.
struct SignInContext {
  Runtime& runtime;  // its blocking pool does the credential store's work
  net::HttpClient& http;
  ServerSession& session;
  platform::CredentialStore& credentials;
  platform::WebBrowser& browser;
  WakeAllSignal& cancel;
  Clock& clock;  // times the 300 s wait for the browser
  // AuthSession's: held from the exchange to the stored session, not while
  // the browser is awaited (a check or sign-out meanwhile must not wait
  // minutes).
  AsyncMutex& account_lock;
};

// thread: runtime. The whole flow: proof key, listener, start page, the wait
// for the first of callback, time-out and cancel, then the exchange.
// Failures leave the stored session and the bearer token as they were.
Task<Result<AuthState>> run_sign_in(SignInContext context);

// thread: runtime. Keeps the server's answer: the stored record (the reply's
// status replacing the account's own), the bearer token by the reply's kind,
// and the AuthState. A reply without session or ticket refreshes the stored
// record's account ("Not signed in" when nothing is stored). `current`: the
// stored record when the caller has just loaded it, so it is not read twice.
Task<Result<AuthState>> apply_server_reply(Runtime& runtime, ServerSession& session,
                                           platform::CredentialStore& credentials, ServerReply reply,
                                           const Stored* current = nullptr);

}  // namespace tarnwick
