/*
 * Turns the page's account commands into calls on the auth layer and writes each result as an
 * AuthState reply or as the error text unchanged. auth_state, submit_riot_id and sign_out share
 * account_context, which gathers the runtime, the HTTP client, the server session, the keyring and
 * the account lock from AppState. sign_in builds a larger context that also carries the browser,
 * the cancel signal and a clock. cancel_sign_in only fires the signal that a running sign-in waits
 * on.
 */
#include "app/commands/auth_commands.hpp"

#include "app/state_parts.hpp"
#include "auth/account.hpp"
#include "auth/auth_session.hpp"
#include "auth/sign_in.hpp"
#include "cache/cache.hpp"

namespace tarnwick {

namespace {

// The frame of the calling command keeps `state` (and so every reference
// here) alive until the service call ends.
template <class A>
AccountContext account_context(const Call<A>& call) {
  // Every row here keeps the default takes_state, so call.state is set; the references below point
  // into that state's subsystems.
  AppState& state = *call.state;
  return {call.app.runtime(), *http_of(state), *server_of(state), *auth_of(state)->credentials,
          auth_of(state)->account_lock};
}

}  // namespace

// Never fails: whatever current_auth_state decides is written as an AuthState.
Task<Reply> auth_state_command(CommandCall call) {
  auto context = account_context(call);
  co_return write_auth_state(co_await current_auth_state(context));
}

Task<Reply> sign_in_command(CommandCall call) {
  auto state = call.state;
  // The browser is fixed when the Shell is built; a host without one gets this failure before any
  // state is touched.
  auto browser = call.app.shell().browser;
  if (!browser) co_return fail("Couldn't open your web browser");
  // The context below holds only a reference to the clock, so the clock stays a local of this
  // frame until run_sign_in completes.
  auto clock = steady_clock_source();
  // A named context passed in: the g++ 12 note in runtime/runtime.hpp.
  SignInContext context{.runtime = call.app.runtime(),
                        .http = *http_of(*state),
                        .session = *server_of(*state),
                        .credentials = *auth_of(*state)->credentials,
                        .browser = *browser,
                        .cancel = auth_of(*state)->sign_in_cancel,
                        .clock = *clock,
                        .account_lock = auth_of(*state)->account_lock};
  auto result = co_await run_sign_in(context);
  // The sign-in's error text goes to the page unchanged.
  if (!result) co_return fail(result.error());
  co_return write_auth_state(*result);
}

Reply cancel_sign_in_command(const CommandCall& call) {
  // This is the same signal object that SignInContext::cancel refers to, so a sign-in already
  // waiting in run_sign_in sees the fire.
  auth_of(*call.state)->sign_in_cancel.fire();
  return null_reply();
}

Task<Reply> submit_riot_id_command(Call<SubmitRiotIdArgs> call) {
  auto context = account_context(call);
  // The Riot ID is moved out of the arguments and handed on as the page sent it; any checking of
  // its form is left to submit_riot_id.
  auto riot_id = std::move(call.args.riotId);
  auto result = co_await submit_riot_id(context, std::move(riot_id));
  if (!result) co_return fail(result.error());
  co_return write_auth_state(*result);
}

Task<Reply> sign_out_command(CommandCall call) {
  auto context = account_context(call);
  // The value sign_out returns is not read, so the cache below is emptied and null is answered
  // whatever the outcome.
  co_await sign_out(context);
  // Runs only after the sign-out's await, so requests answered with the old session and cached
  // until then are dropped as well.
  cache_of(*call.state)->clear();
  co_return null_reply();
}

}  // namespace tarnwick
