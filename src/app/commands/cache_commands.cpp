#include "app/commands/cache_commands.hpp"

#include "app/app_state.hpp"

namespace tarnwick {

Reply clear_cache(const CommandCall& call) {
  call.state->cache->clear();
  call.state->client_games->last_import.set(std::nullopt);
  return null_reply();
}

}  // namespace tarnwick
