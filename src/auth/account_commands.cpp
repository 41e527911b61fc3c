#include "auth/account_commands.hpp"

#include <boost/json.hpp>

#include "app/app_state.hpp"
#include "auth/session_store.hpp"
#include "json/json.hpp"
#include "server/service_reply.hpp"
#include "text/unicode.hpp"

namespace tarnwick {

namespace bj = boost::json;

Task<Reply> submit_riot_id(CommandCall call) {
  auto state = call.state;
  const std::string riot_id(text::trim(call.args.text("riotId")));
  auto credentials = state->credentials;
  // Named and moved in: g++ 12 destroys a lambda temporary written inside a
  // co_await expression twice, releasing its captures twice. Keep the lambda
  // named until the project's compiler no longer does that.
  auto load = [credentials] { return load_session(*credentials); };
  auto stored = co_await call.app.runtime().run_blocking(std::move(load));
  if (!stored) co_return fail("Not signed in");

  bj::object body;
  body["riotId"] = riot_id;
  net::HttpRequest request;
  request.method = "POST";
  request.url = state->server->read().base_url + "/auth/riot-id";
  request.headers = {{"Authorization", "Bearer " + stored->token}, {"Content-Type", "application/json"}};
  request.body = json::write(body);
  request.timeout = kRiotIdTimeout;
  // The status decides even when the body breaks off: a 2xx was accepted.
  request.keep_head_on_body_error = true;
  auto answer = co_await state->http->send(std::move(request));
  if (!answer) co_return fail("Can't reach the Tarnwick server");
  if (!answer->ok()) {
    if (auto error = error_member(parse_body_or_null(answer->body))) co_return fail(*error);
    co_return fail("Couldn't save your Riot ID");
  }

  // The server has the Riot ID now, even if keeping it here fails.
  Stored record = std::move(*stored);
  record.account.riotId = riot_id;
  auto save = [credentials, &record] { return store_session(*credentials, record); };
  auto saved = co_await call.app.runtime().run_blocking(std::move(save));
  if (!saved) co_return fail(saved.error());
  co_return write_auth_state(auth_state_from_stored(record, false));
}

namespace {

// Whatever the server answers (or not), the session ends here.
Task<void> tell_server_of_sign_out(AppState& state, const std::optional<Stored>& stored) {
  if (!stored) co_return;
  net::HttpRequest request;
  request.method = "POST";
  request.url = state.server->read().base_url + "/auth/signout";
  request.headers = {{"Authorization", "Bearer " + stored->token}};
  request.timeout = kSignOutTimeout;
  co_await state.http->send(std::move(request));
}

}  // namespace

Task<Reply> sign_out(CommandCall call) {
  auto state = call.state;
  auto credentials = state->credentials;
  auto load = [credentials] { return load_session(*credentials); };
  auto stored = co_await call.app.runtime().run_blocking(std::move(load));
  co_await tell_server_of_sign_out(*state, stored);
  auto forget = [credentials] {
    delete_session(*credentials);
    return true;
  };
  co_await call.app.runtime().run_blocking(std::move(forget));
  set_session_token(*state->server, std::nullopt);
  state->cache->clear();
  co_return null_reply();
}

}  // namespace tarnwick
