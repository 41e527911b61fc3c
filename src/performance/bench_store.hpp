#pragma once
// The op.gg averages of the current game version as one map in memory,
// shared by the refresh and get_game_bench: read from the patch's file (see
// bench_cache.hpp) when the patch is first asked for, and written back whole
// after every addition. Each writer merges its entries into this one map
// under its lock instead of writing back a copy it loaded before waiting for
// op.gg, so an entry another writer saved meanwhile is never lost. Files are
// read and written on the blocking pool.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "core/report/report_record.hpp"
#include "runtime/task.hpp"

namespace tarnwick {

class BenchStore : public std::enable_shared_from_this<BenchStore> {
 public:
  explicit BenchStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  // thread: runtime. A copy of the patch's map; the first call for a patch
  // reads its file (missing or damaged: empty). `runtime` outlives the call.
  Task<BenchMap> entries(Runtime& runtime, std::string patch);

  // thread: runtime. Puts `added` into the patch's map (an equal key is
  // replaced) and answers once a write of the merged map has ended (its
  // failure is ignored: the map in memory stands). Entries for a patch that
  // another caller has replaced meanwhile are dropped.
  Task<void> add(Runtime& runtime, std::string patch, BenchMap added);

 private:
  // A copy of the patch's map, read from its file unless it is the one in
  // memory. The file read replaces another patch's map only if no other
  // caller installed one while it was read.
  Task<BenchMap> load(Runtime& runtime, std::string patch);
  // thread: blocking pool. Writes the map as it stands now.
  void write(const std::string& patch);

  const std::filesystem::path folder_;

  std::mutex mutex_;  // guards the three below; held for a look-up or a merge only
  std::string patch_;
  BenchMap map_;
  std::uint64_t installs_ = 0;  // how often a file's map was installed; 0: none yet

  // One write at a time, each taking the map when its turn comes, so a slow
  // write of an older map never lands after a newer one.
  std::mutex write_mutex_;
};

}  // namespace tarnwick
