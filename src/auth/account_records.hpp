#pragma once
// The service account as the server describes it, what the credential store
// holds for a signed-in user, the sign-in state the page gates on, and the
// server's sign-in answer. JSON keys are the members' names.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace tarnwick {

struct Account {
  std::string discordId;
  std::string username;
  std::optional<std::string> avatarUrl;
  std::optional<std::string> riotId;  // "Name#TAG" once registered with the service
  std::string status;                 // "approved", "pending", "denied", "disabled" or any other text
  bool isAdmin = false;
};
BOOST_DESCRIBE_STRUCT(Account, (), (discordId, username, avatarUrl, riotId, status, isAdmin))

// The credential's content. `kind` is "session" (a session token, which may
// become the bearer token) or "ticket" (a sign-in ticket, which never does).
struct Stored {
  std::string kind;
  std::string token;
  Account account;
};
BOOST_DESCRIBE_STRUCT(Stored, (), (kind, token, account))

struct AuthState {
  std::string state;  // "signed_out" or the account's status
  std::optional<Account> account;
  bool needsRiotId = false;
  bool offline = false;
};
BOOST_DESCRIBE_STRUCT(AuthState, (), (state, account, needsRiotId, offline))

// The answer of "/auth/exchange" and "/auth/status".
struct ServerReply {
  std::string status;
  std::optional<std::string> ticket;
  std::optional<std::string> session;
  std::optional<Account> account;
};

inline constexpr std::string_view kSessionKind = "session";
inline constexpr std::string_view kTicketKind = "ticket";

// Readers. Objects: required keys must be there, optional ones may be absent
// or null, unknown keys are skipped, a key given twice fails. The array form
// (values in field order) is read as well; an account's isAdmin may be left
// out of it.
Result<Account> read_account(const boost::json::value& value);
Result<Stored> read_stored(std::string_view text);
Result<ServerReply> read_server_reply(std::string_view text);

// Compact JSON, keys in field order, an absent optional as null.
std::string write_stored(const Stored& stored);
std::string write_auth_state(const AuthState& state);

AuthState signed_out_state();
// The record as the page sees it; needsRiotId when no Riot ID is registered
// (an empty one counts as registered).
AuthState auth_state_from_stored(const Stored& stored, bool offline);

// Whether the record grants the service session's bearer token: only an
// approved account's session token does.
bool grants_bearer_token(const Stored& stored);

}  // namespace tarnwick
