#include "auth/account.hpp"

#include <boost/json.hpp>

#include "auth/session_store.hpp"
#include "auth/sign_in.hpp"
#include "core/json/json.hpp"
#include "runtime/runtime.hpp"
#include "server/service_reply.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

// Blocking pool jobs below are named and moved in (the g++ 12 note in
// runtime/runtime.hpp); they capture the store by address, which outlives
// the call.
Task<std::optional<Stored>> load_stored(AccountContext context) {
  auto load = [store = &context.credentials] { return load_session(*store); };
  co_return co_await context.runtime.run_blocking(std::move(load));
}

Task<void> forget_stored(AccountContext context) {
  auto forget = [store = &context.credentials] {
    delete_session(*store);
    return true;
  };
  co_await context.runtime.run_blocking(std::move(forget));
}

}  // namespace

Task<AuthState> current_auth_state(AccountContext context) {
  auto guard = co_await context.account_lock.lock();
  auto stored = co_await load_stored(context);
  if (!stored) co_return signed_out_state();

  // Before the request, so other tasks can use the token while the server
  // is asked, and also when it cannot be reached.
  ServerSession& session = context.session;
  set_session_token(session, grants_bearer_token(*stored) ? std::optional(stored->token) : std::nullopt);

  net::HttpRequest request;
  request.url = session.read().base_url + "/auth/status";
  request.headers = {{"Authorization", "Bearer " + stored->token}};
  request.timeout = kAuthStatusTimeout;
  // The status decides even when the body breaks off (an unreadable reply).
  request.keep_head_on_body_error = true;
  auto answer = co_await context.http.send(std::move(request));
  if (!answer) {
    session.events().server_status(true);
    co_return auth_state_from_stored(*stored, true);
  }
  if (answer->status == 401) {
    // The only answer that ends the stored session.
    session.events().server_status(false);
    co_await forget_stored(context);
    set_session_token(session, std::nullopt);
    co_return signed_out_state();
  }
  if (!answer->ok()) co_return auth_state_from_stored(*stored, true);

  session.events().server_status(false);
  auto reply = read_server_reply(answer->body);
  if (!reply) co_return auth_state_from_stored(*stored, false);
  auto applied =
      co_await apply_server_reply(context.runtime, session, context.credentials, std::move(*reply), &*stored);
  if (!applied) co_return auth_state_from_stored(*stored, false);
  co_return *applied;
}

Task<Result<AuthState>> submit_riot_id(AccountContext context, std::string riot_id_text) {
  const std::string riot_id(text::trim(riot_id_text));
  auto guard = co_await context.account_lock.lock();
  auto stored = co_await load_stored(context);
  if (!stored) co_return fail("Not signed in");

  bj::object body;
  body["riotId"] = riot_id;
  net::HttpRequest request;
  request.method = "POST";
  request.url = context.session.read().base_url + "/auth/riot-id";
  request.headers = {{"Authorization", "Bearer " + stored->token}, {"Content-Type", "application/json"}};
  request.body = json::write(body);
  request.timeout = kRiotIdTimeout;
  // The status decides even when the body breaks off: a 2xx was accepted.
  request.keep_head_on_body_error = true;
  auto answer = co_await context.http.send(std::move(request));
  if (!answer) co_return fail("Can't reach the Tarnwick server");
  if (!answer->ok()) {
    if (auto error = error_member(parse_body_or_null(answer->body))) co_return fail(*error);
    co_return fail("Couldn't save your Riot ID");
  }

  // The server has the Riot ID now, even if keeping it here fails.
  Stored record = std::move(*stored);
  record.account.riotId = riot_id;
  auto save = [store = &context.credentials, &record] { return store_session(*store, record); };
  auto saved = co_await context.runtime.run_blocking(std::move(save));
  if (!saved) co_return fail(saved.error());
  co_return auth_state_from_stored(record, false);
}

Task<void> sign_out(AccountContext context) {
  auto guard = co_await context.account_lock.lock();
  auto stored = co_await load_stored(context);
  // Whatever the server answers (or not), the session ends here.
  if (stored) {
    net::HttpRequest request;
    request.method = "POST";
    request.url = context.session.read().base_url + "/auth/signout";
    request.headers = {{"Authorization", "Bearer " + stored->token}};
    request.timeout = kSignOutTimeout;
    co_await context.http.send(std::move(request));
  }
  co_await forget_stored(context);
  set_session_token(context.session, std::nullopt);
}

}  // namespace tarnwick
