/*
 * Reads the own player's puuid through the optional port and keeps the last rank snapshot under a
 * mutex.
 */
#include "players/players.hpp"

namespace tarnwick {

std::optional<std::string> Players::own_puuid() const {
  if (!ports_.own_player) return std::nullopt;
  auto own = ports_.own_player->own_player();
  if (!own) return std::nullopt;
  return std::move(own->puuid);
}

bool Players::remember_rank_snapshot(const RankSnapshot& snapshot) {
  std::lock_guard lock(snapshot_mutex_);
  // Both fields compare: the same puuid with a changed body counts as new.
  if (last_rank_snapshot_ == snapshot) return false;
  last_rank_snapshot_ = snapshot;
  return true;
}

void Players::forget_rank_snapshot() {
  std::lock_guard lock(snapshot_mutex_);
  last_rank_snapshot_.reset();
}

std::optional<RankSnapshot> Players::last_rank_snapshot() const {
  std::lock_guard lock(snapshot_mutex_);
  return last_rank_snapshot_;
}

}  // namespace tarnwick
