#include "players/players.hpp"

namespace tarnwick {

bool Players::remember_rank_snapshot(const RankSnapshot& snapshot) {
  std::lock_guard lock(snapshot_mutex_);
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
