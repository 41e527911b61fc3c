#pragma once
// The settings commands: reading them, changing who the program shows and
// which service it asks, and the adoption of the League client's player as
// the identity.
#include <functional>
#include <string>

#include "app/command.hpp"
#include "lcu/lcu_summoner.hpp"

namespace tarnwick {

// thread: main. At once: the Settings as they stand.
Reply get_settings(const CommandCall& call);

struct ServerUrlArgs {
  std::string serverUrl;
};
BOOST_DESCRIBE_STRUCT(ServerUrlArgs, (), (serverUrl))

// thread: main. At once: checks the address, saves it, and points the
// service session at it. Answers the new Settings.
Reply set_server(const Call<ServerUrlArgs>& call);

// thread: runtime. Task: GET {url}/health within 10 s; null for a 2xx.
// Stores nothing and raises no status event.
Task<Reply> test_server(Call<ServerUrlArgs> call);

struct IdentityArgs {
  std::string riotId;
  std::string platform;
};
BOOST_DESCRIBE_STRUCT(IdentityArgs, (), (riotId, platform))

// thread: runtime. Task: looks the account up and stores it as the
// identity. Answers the new Settings.
Task<Reply> set_identity(Call<IdentityArgs> call);

// Where the League client's current player comes from.
using CurrentPlayerSource = std::function<Task<Result<LcuSummoner>>()>;

// thread: runtime. While no identity is set, adopts the League client's
// player and announces it with "settings-changed". Every failure is silent.
Task<void> refresh_identity(AppHandle app, CurrentPlayerSource current_player);

}  // namespace tarnwick
