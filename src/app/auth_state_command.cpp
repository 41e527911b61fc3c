#include "app/auth_state_command.hpp"

#include "app/app_state.hpp"
#include "auth/session_store.hpp"
#include "auth/sign_in.hpp"

namespace tarnwick {

Task<Reply> auth_state(CommandCall call) {
  auto state = call.state;
  Runtime& runtime = call.app.runtime();
  auto credentials = state->credentials;
  // Named and moved in: g++ 12 destroys a lambda temporary written inside a
  // co_await expression twice, releasing its captures twice. Keep the lambda
  // named until the project's compiler no longer does that.
  auto load = [credentials] { return load_session(*credentials); };
  auto stored = co_await runtime.run_blocking(std::move(load));
  if (!stored) co_return write_auth_state(signed_out_state());

  // Before the request, so other tasks can use the token while the server
  // is asked, and also when it cannot be reached.
  ServerSession& session = *state->server;
  set_session_token(session, grants_bearer_token(*stored) ? std::optional(stored->token) : std::nullopt);

  net::HttpRequest request;
  request.url = session.read().base_url + "/auth/status";
  request.headers = {{"Authorization", "Bearer " + stored->token}};
  request.timeout = kAuthStatusTimeout;
  // The status decides even when the body breaks off (an unreadable reply).
  request.keep_head_on_body_error = true;
  auto answer = co_await state->http->send(std::move(request));
  if (!answer) {
    session.events().server_status(true);
    co_return write_auth_state(auth_state_from_stored(*stored, true));
  }
  if (answer->status == 401) {
    // The only answer that ends the stored session.
    session.events().server_status(false);
    auto forget = [credentials] {
      delete_session(*credentials);
      return true;
    };
    co_await runtime.run_blocking(std::move(forget));
    set_session_token(session, std::nullopt);
    co_return write_auth_state(signed_out_state());
  }
  if (!answer->ok()) co_return write_auth_state(auth_state_from_stored(*stored, true));

  session.events().server_status(false);
  auto reply = read_server_reply(answer->body);
  if (!reply) co_return write_auth_state(auth_state_from_stored(*stored, false));
  auto applied = co_await apply_server_reply(runtime, session, *credentials, std::move(*reply), &*stored);
  if (!applied) co_return write_auth_state(auth_state_from_stored(*stored, false));
  co_return write_auth_state(*applied);
}

}  // namespace tarnwick
