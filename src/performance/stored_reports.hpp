#pragma once
// The stored reports the Performance screen shows, kept in memory once read:
// the two commands that answer on the main thread answer from here, and a
// report not read yet is read on the blocking pool, never on that thread
// and never under the screen's record lock. The refresh puts what it
// stores, so the copy follows the file. A few players at most.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/report/report_record.hpp"

namespace tarnwick {

class StoredReports {
 public:
  // Null: the player has no readable stored report.
  using Entry = std::shared_ptr<const Report>;

  explicit StoredReports(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // thread: any. The copy of the player's stored report; none when it has
  // not been read yet.
  std::optional<Entry> find(const std::string& puuid) const;

  // thread: the blocking pool (reads a file). The player's stored report,
  // read unless the copy is there already, and kept.
  Entry load(const std::string& puuid);

  // thread: any. What the refresh has just stored for the player.
  void put(const std::string& puuid, Report report);

 private:
  void keep(const std::string& puuid, Entry entry);  // under mutex_

  static constexpr std::size_t kPlayers = 8;
  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, Entry>> entries_;  // oldest first
  std::uint64_t puts_ = 0;
};

}  // namespace tarnwick
