/*
 * Empties the caches the page refreshes from, all at once on the calling thread, in the order
 * below, then answers null.
 */
#include "app/commands/cache_commands.hpp"

#include "app/state_parts.hpp"
#include "cache/cache.hpp"
#include "matches/match_data.hpp"

namespace tarnwick {

Reply clear_cache(const CommandCall& call) {
  cache_of(*call.state)->clear();
  matches_of(*call.state)->forget_client_import();
  matches_of(*call.state)->match_index()->clear();
  return null_reply();
}

}  // namespace tarnwick
