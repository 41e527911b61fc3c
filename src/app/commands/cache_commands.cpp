#include "app/commands/cache_commands.hpp"

#include "app/app_state.hpp"

namespace tarnwick {

Reply clear_cache(const CommandCall& call) {
  call.state->cache->clear();
  call.state->matches->forget_client_import();
  call.state->matches->match_index()->clear();
  return null_reply();
}

}  // namespace tarnwick
