#pragma once
// The match data's one state object: the request cache (which carries the
// matches folder), the in-memory index of that folder, the client-games folder, the League-client link for the
// history import, the shared fetches of uncached matches, the one-at-a-time
// import lock and the time of the last import run by history pages.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "cache/cache.hpp"
#include "runtime/async_mutex.hpp"
#include "lcu/lcu_link.hpp"
#include "matches/client_import.hpp"
#include "matches/match_index.hpp"
#include "matches/summary_flights.hpp"
#include "players/own_player.hpp"
#include "runtime/task.hpp"

namespace tarnwick {

struct MatchDataOptions {
  std::shared_ptr<Cache> cache;
  std::filesystem::path client_games_dir;
  std::shared_ptr<LcuLink> lcu;
  Runtime* runtime = nullptr;  // its blocking pool does the file work
  std::shared_ptr<const OwnPlayerSource> own_player;  // null: no player is the own player
};

class MatchData {
 public:
  explicit MatchData(MatchDataOptions options);

  Cache& cache() const { return *options_.cache; }
  const std::filesystem::path& matches_dir() const { return options_.cache->matches_dir(); }
  // The records of matches_dir(); every write of a record goes through it.
  const std::shared_ptr<MatchCacheIndex>& match_index() const { return match_index_; }
  const std::filesystem::path& client_games_dir() const { return options_.client_games_dir; }
  const std::shared_ptr<LcuLink>& lcu() const { return options_.lcu; }
  Runtime& runtime() const { return *options_.runtime; }
  SummaryFlights& flights() { return flights_; }
  ClientImportPorts import_ports() const;
  // thread: any. The program's own player as the settings name it now.
  std::optional<OwnPlayer> own_player() const;

  // thread: any. Whether a history page may start a client-history import
  // now: the client is connected (asked while the lock is held) and no
  // import started in the last 30 s, exactly 30 s counting as too soon.
  // True also marks now as the last start, so overlapping pages start one.
  bool claim_client_import(const std::function<bool()>& connected);
  // thread: any. The next own history page imports at once (clear_cache).
  void forget_client_import();
  std::optional<Clock::time_point> last_client_import() const;
  void set_last_client_import(std::optional<Clock::time_point> when);

 private:
  MatchDataOptions options_;
  std::shared_ptr<MatchCacheIndex> match_index_;
  SummaryFlights flights_;
  std::shared_ptr<AsyncMutex> import_serial_ = std::make_shared<AsyncMutex>();
  mutable std::mutex import_mutex_;
  std::optional<Clock::time_point> last_client_import_;
};

}  // namespace tarnwick
