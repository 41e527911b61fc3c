#pragma once
// The player commands' one state object: the request cache (whose client and
// service session the rank-history post uses too), the runtime that runs the
// post, and the rank snapshot last handed to that post.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "cache/cache.hpp"
#include "players/own_player.hpp"
#include "runtime/task.hpp"

namespace tarnwick {

struct RankSnapshot {
  std::string puuid;
  std::string body;  // the compact JSON text that was posted

  friend bool operator==(const RankSnapshot&, const RankSnapshot&) = default;
};

struct PlayersPorts {
  std::shared_ptr<Cache> cache;
  Runtime* runtime = nullptr;  // runs the detached rank-history posts
  std::shared_ptr<const OwnPlayerSource> own_player;  // null: no profile is the own one
};

class Players {
 public:
  explicit Players(PlayersPorts ports) : ports_(std::move(ports)) {}

  Cache& cache() const { return *ports_.cache; }
  Runtime& runtime() const { return *ports_.runtime; }
  // thread: any. The signed-in player's puuid as the settings hold it now.
  std::optional<std::string> own_puuid() const;

  // thread: any. Remembers `snapshot` unless it is the one remembered
  // already; true when it was new, so the caller posts it. Remembering
  // before the post is sent keeps a second view during the post quiet.
  bool remember_rank_snapshot(const RankSnapshot& snapshot);
  // thread: any. A failed post forgets, so the next own profile posts again.
  void forget_rank_snapshot();
  std::optional<RankSnapshot> last_rank_snapshot() const;

 private:
  PlayersPorts ports_;
  mutable std::mutex snapshot_mutex_;
  std::optional<RankSnapshot> last_rank_snapshot_;  // process-wide, never on disk
};

}  // namespace tarnwick
