#include "auth/sign_in.hpp"

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/json.hpp>

#include <variant>

#include "auth/callback_listener.hpp"
#include "auth/pkce.hpp"
#include "auth/session_store.hpp"
#include "channel/error_codes.hpp"
#include "core/json/json.hpp"
#include "platform/web_link.hpp"
#include "runtime/on_own_strand.hpp"
#include "runtime/runtime.hpp"
#include "server/service_reply.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

// The first of the three: the browser's callback, the time limit, a cancel.
// All three run on a strand of their own (see on_own_strand.hpp), so their
// cancellations never race each other.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<CallbackOutcome> wait_for_first(CallbackListener& listener, Clock& clock, WakeAllSignal& cancel) {
  using namespace asio::experimental::awaitable_operators;
  auto callback = listener.wait_for_callback();
  auto time_limit = clock.sleep(kSignInLimit);
  auto cancelled = cancel.wait();
  auto first_of_three = std::move(callback) || std::move(time_limit) || std::move(cancelled);
  auto first = co_await on_own_strand(std::move(first_of_three));
  if (first.index() == 1) co_return fail("Sign-in timed out. Please try again.");
  if (first.index() == 2) co_return fail(std::string(error_code::kCancelled));
  co_return std::get<0>(std::move(first));
}

std::string exchange_body(const std::string& code, const std::string& verifier) {
  bj::object body;
  body["code"] = code;
  body["verifier"] = verifier;
  return json::write(body);
}

}  // namespace

// NOLINTBEGIN(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<AuthState>> apply_server_reply(Runtime& runtime, ServerSession& session,
                                           platform::CredentialStore& credentials, ServerReply reply,
                                           const Stored* current) {
  // NOLINTEND(cppcoreguidelines-avoid-reference-coroutine-parameters)
  if (!reply.account) co_return fail("Unexpected server reply");
  Account account = std::move(*reply.account);
  account.status = reply.status;

  Stored record;
  std::optional<std::string> bearer;
  if (reply.session) {
    record = Stored{std::string(kSessionKind), *reply.session, std::move(account)};
    bearer = *reply.session;
  } else if (reply.ticket) {
    record = Stored{std::string(kTicketKind), *reply.ticket, std::move(account)};
  } else {
    // An account refresh keeps the stored kind and token. (Named and moved
    // in: the g++ 12 note in runtime/runtime.hpp.)
    std::optional<Stored> stored;
    if (current) {
      stored = *current;
    } else {
      auto load = [store = &credentials] { return load_session(*store); };
      stored = co_await runtime.run_blocking(std::move(load));
    }
    if (!stored) co_return fail("Not signed in");
    record = Stored{std::move(stored->kind), std::move(stored->token), std::move(account)};
    if (record.kind == kSessionKind && reply.status == "approved") bearer = record.token;
  }

  auto save = [store = &credentials, &record] { return store_session(*store, record); };
  auto saved = co_await runtime.run_blocking(std::move(save));
  if (!saved) co_return fail(saved.error());
  set_session_token(session, std::move(bearer));
  co_return auth_state_from_stored(record, false);
}

Task<Result<AuthState>> run_sign_in(SignInContext context) {
  const ProofKey key = make_proof_key();

  auto listener = CallbackListener::bind(context.runtime.executor());
  if (!listener) co_return fail("Couldn't start sign-in: " + listener.error());
  auto port = listener->port();
  if (!port) co_return fail(port.error());

  // One address for the start page and the exchange, even if the setting
  // changes meanwhile.
  const std::string server = context.session.read().base_url;
  const std::string start_page =
      server + "/auth/discord/start?port=" + std::to_string(*port) + "&challenge=" + key.challenge;
  // Launching the browser looks up the handler and spawns it: blocking work.
  auto launch = [&context, &start_page] { return platform::open_web_link(context.browser, start_page); };
  if (auto opened = co_await context.runtime.run_blocking(std::move(launch)); !opened) {
    listener->close();
    co_return fail(opened.error());
  }

  CallbackOutcome outcome = co_await wait_for_first(*listener, context.clock, context.cancel);
  listener->close();
  if (!outcome) co_return fail(outcome.error());

  // From here on neither the time limit nor a cancel applies.
  auto guard = co_await context.account_lock.lock();
  net::HttpRequest request;
  request.method = "POST";
  request.url = server + "/auth/exchange";
  request.headers = {{"Content-Type", "application/json"}};
  request.body = exchange_body(*outcome, key.verifier);
  request.timeout = kExchangeTimeout;
  auto answer = co_await context.http.send(std::move(request));
  // An answer that broke off after its head did reach the server.
  if (!answer) co_return fail(net::is_cut_off(answer.error()) ? "Unexpected server reply" : "Can't reach the Tarnwick server");

  if (!answer->ok()) {
    if (auto error = error_member(parse_body_or_null(answer->body))) co_return fail(*error);
    co_return fail("Sign-in failed");
  }
  auto reply = read_server_reply(answer->body);
  if (!reply) co_return fail("Unexpected server reply");
  co_return co_await apply_server_reply(context.runtime, context.session, context.credentials, std::move(*reply));
}

}  // namespace tarnwick
