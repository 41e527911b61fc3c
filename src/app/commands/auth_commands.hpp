#pragma once
// The page's sign-in and account commands over the auth service.
#include <string>

#include "app/command.hpp"

namespace tarnwick {

// Task: no arguments; always answers an AuthState (see current_auth_state).
// It is also how a run first gets its bearer token out of the keyring.
Task<Reply> auth_state_command(CommandCall call);
// Task: the whole sign-in; answers the AuthState.
Task<Reply> sign_in_command(CommandCall call);
// thread: main. At once: wakes every sign-in waiting for its callback;
// answers null.
Reply cancel_sign_in_command(const CommandCall& call);

struct SubmitRiotIdArgs {
  std::string riotId;
};
BOOST_DESCRIBE_STRUCT(SubmitRiotIdArgs, (), (riotId))

// Task: answers the AuthState of the updated record.
Task<Reply> submit_riot_id_command(Call<SubmitRiotIdArgs> call);
// Task: signs out, then empties the request cache's memory. Answers null.
Task<Reply> sign_out_command(CommandCall call);

}  // namespace tarnwick
