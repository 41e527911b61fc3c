/*
 * Reads the account, the stored credential and the server's sign-in reply from JSON, taking each
 * either as an object keyed by member name or as an array of values in field order, and writes
 * records back through the describe-based writer. Every reader first hands its value to `fields`,
 * which turns either form into one array of value pointers, then checks required text, optional
 * text and flags in field order and returns the first failure's text. It also builds the AuthState
 * the page sees and decides whether a stored record grants the bearer token.
 */
#include "auth/account_records.hpp"

#include <boost/json.hpp>

#include <array>

#include "core/json/describe.hpp"
#include "core/json/json.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

// Only a JSON string is accepted; a number, boolean or null fails with the key named in the
// message.
Result<std::string> read_text(const bj::value& value, std::string_view key) {
  if (const auto* s = value.if_string()) return std::string(s->data(), s->size());
  return fail("expected a string for `" + std::string(key) + "`");
}

// An absent member and a null one both give an empty optional; any other non-string value fails.
Result<std::optional<std::string>> read_optional_text(const bj::value* value, std::string_view key) {
  if (!value || value->is_null()) return std::optional<std::string>();
  auto text = read_text(*value, key);
  if (!text) return fail(text.error());
  return std::optional<std::string>(std::move(*text));
}

const bj::value* member(const bj::object& object, std::string_view key) { return object.if_contains(key); }

// The values of a record in field order, from either of its two forms;
// absent members as null pointers. `required` lists the fields a read
// cannot do without; `fewest` is the shortest array accepted.
template <std::size_t N>
Result<std::array<const bj::value*, N>> fields(const bj::value& value, const std::array<std::string_view, N>& keys,
                                                std::size_t fewest) {
  // Value-initialised so slots past a short array stay null and read as absent: an account array
  // of 5 values leaves slot 5 (isAdmin) null, so isAdmin keeps false.
  std::array<const bj::value*, N> out{};
  if (const auto* array = value.if_array()) {
    // The array length must lie between `fewest` and N inclusive; an account array of 4 or 7
    // values fails here.
    if (array->size() < fewest || array->size() > N)
      return fail("expected " + std::to_string(N) + " values, got " + std::to_string(array->size()));
    for (std::size_t i = 0; i < array->size(); ++i) out[i] = &(*array)[i];
    return out;
  }
  const auto* object = value.if_object();
  if (!object) return fail("expected an object");
  // Object form looks up only the listed keys, so other members are never read.
  for (std::size_t i = 0; i < N; ++i) out[i] = member(*object, keys[i]);
  return out;
}

Result<std::string> required_text(const bj::value* value, std::string_view key) {
  if (!value) return fail("missing field `" + std::string(key) + "`");
  return read_text(*value, key);
}

}  // namespace

Result<Account> read_account(const bj::value& value) {
  static constexpr std::array<std::string_view, 6> keys = {"discordId", "username", "avatarUrl",
                                                           "riotId",    "status",   "isAdmin"};
  // Five of the six keys are needed in the array form; only isAdmin may be left off the end.
  auto f = fields(value, keys, 5);
  if (!f) return fail(f.error());
  Account account;
  auto discord_id = required_text((*f)[0], keys[0]);
  if (!discord_id) return fail(discord_id.error());
  auto username = required_text((*f)[1], keys[1]);
  if (!username) return fail(username.error());
  auto avatar = read_optional_text((*f)[2], keys[2]);
  if (!avatar) return fail(avatar.error());
  auto riot_id = read_optional_text((*f)[3], keys[3]);
  if (!riot_id) return fail(riot_id.error());
  auto status = required_text((*f)[4], keys[4]);
  if (!status) return fail(status.error());
  // Absent keeps false, but a present null fails, since only a boolean is accepted.
  if (const bj::value* admin = (*f)[5]) {
    if (!admin->is_bool()) return fail("expected a boolean for `isAdmin`");
    account.isAdmin = admin->get_bool();
  }
  account.discordId = std::move(*discord_id);
  account.username = std::move(*username);
  account.avatarUrl = std::move(*avatar);
  account.riotId = std::move(*riot_id);
  account.status = std::move(*status);
  return account;
}

Result<Stored> read_stored(std::string_view text) {
  auto value = json::read_strict(text);
  if (!value) return fail(value.error());
  static constexpr std::array<std::string_view, 3> keys = {"kind", "token", "account"};
  // The array form of a stored record needs all three values.
  auto f = fields(*value, keys, 3);
  if (!f) return fail(f.error());
  auto kind = required_text((*f)[0], keys[0]);
  if (!kind) return fail(kind.error());
  auto token = required_text((*f)[1], keys[1]);
  if (!token) return fail(token.error());
  // A null account gets past this check and then fails in read_account as not an object.
  if (!(*f)[2]) return fail("missing field `account`");
  auto account = read_account(*(*f)[2]);
  if (!account) return fail(account.error());
  return Stored{std::move(*kind), std::move(*token), std::move(*account)};
}

Result<ServerReply> read_server_reply(std::string_view text) {
  auto value = json::read_strict(text);
  if (!value) return fail(value.error());
  static constexpr std::array<std::string_view, 4> keys = {"status", "ticket", "session", "account"};
  // The array form needs all four values, though ticket, session and account may each be null.
  auto f = fields(*value, keys, 4);
  if (!f) return fail(f.error());
  ServerReply reply;
  auto status = required_text((*f)[0], keys[0]);
  if (!status) return fail(status.error());
  auto ticket = read_optional_text((*f)[1], keys[1]);
  if (!ticket) return fail(ticket.error());
  auto session = read_optional_text((*f)[2], keys[2]);
  if (!session) return fail(session.error());
  // An absent or null account leaves `reply.account` empty; any other value must read as a full
  // account.
  if (const bj::value* account = (*f)[3]; account && !account->is_null()) {
    auto read = read_account(*account);
    if (!read) return fail(read.error());
    reply.account = std::move(*read);
  }
  reply.status = std::move(*status);
  reply.ticket = std::move(*ticket);
  reply.session = std::move(*session);
  return reply;
}

std::string write_stored(const Stored& stored) { return json::write_record(stored); }

std::string write_auth_state(const AuthState& state) { return json::write_record(state); }

AuthState signed_out_state() { return AuthState{"signed_out", std::nullopt, false, false}; }

AuthState auth_state_from_stored(const Stored& stored, bool offline) {
  // needsRiotId holds only when riotId is absent, so an empty string counts as registered.
  return AuthState{stored.account.status, stored.account, !stored.account.riotId.has_value(), offline};
}

bool grants_bearer_token(const Stored& stored) {
  // Both must hold: a ticket, or a session whose account is "pending", gives false.
  return stored.kind == kSessionKind && stored.account.status == "approved";
}

}  // namespace tarnwick
