#include "app/commands/cache_commands.hpp"

#include "app/app_state.hpp"

namespace tarnwick {

Reply clear_cache(const CommandCall& call) {
  call.state->cache->clear();
  call.state->matches->forget_client_import();
  return null_reply();
}

}  // namespace tarnwick
