/*
 * Holds the match data's shared state and builds the match index over the cache's matches folder.
 * The time of the last client import is guarded by import_mutex_, and claim_client_import uses it
 * to start at most one import per 30 s window.
 */
#include "matches/match_data.hpp"

#include <chrono>

namespace tarnwick {

namespace {
constexpr auto kClientImportSpacing = std::chrono::seconds(30);
}  // namespace

MatchData::MatchData(MatchDataOptions options)
    : options_(std::move(options)), match_index_(std::make_shared<MatchCacheIndex>(options_.cache->matches_dir())) {}

ClientImportPorts MatchData::import_ports() const {
  // Every set of ports shares the one import_serial_, so imports run one at a time.
  return ClientImportPorts{options_.lcu, match_index_, options_.client_games_dir, options_.runtime, import_serial_};
}

std::optional<OwnPlayer> MatchData::own_player() const {
  return options_.own_player ? options_.own_player->own_player() : std::nullopt;
}

bool MatchData::claim_client_import(const std::function<bool()>& connected) {
  std::lock_guard lock(import_mutex_);
  if (!connected()) return false;
  const auto now = cache().clock().now();
  // With the last start at t=0, a claim at exactly 30 s is refused and one at 31 s succeeds.
  if (last_client_import_ && now - *last_client_import_ <= kClientImportSpacing) return false;
  last_client_import_ = now;
  return true;
}

void MatchData::forget_client_import() {
  std::lock_guard lock(import_mutex_);
  last_client_import_.reset();
}

std::optional<Clock::time_point> MatchData::last_client_import() const {
  std::lock_guard lock(import_mutex_);
  return last_client_import_;
}

void MatchData::set_last_client_import(std::optional<Clock::time_point> when) {
  std::lock_guard lock(import_mutex_);
  last_client_import_ = when;
}

}  // namespace tarnwick
