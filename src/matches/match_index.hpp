#pragma once
// The decoded records of the match cache, kept in memory so that scans of
// the whole cache decode only the files that are new or changed. Every scan
// still lists the folder and stats each file: an entry counts only while
// its file has the same device, inode, size, modification and change time
// as when it was read, so a file replaced, edited or removed behind the
// program's back is read again or dropped, and a scan answers exactly what
// list_cached_summaries would. Entries live only for files the last scan
// listed or the program wrote since, so there are never more than files.
//
// One lock guards the entries; it is held to look up, copy or update them,
// never while a file is read, written or decoded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/riot/match_summary.hpp"

namespace tarnwick {

class MatchCacheIndex {
 public:
  explicit MatchCacheIndex(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }

  // thread: blocking pool (lists and stats the whole folder). Every readable
  // record directly in the folder, in listing order, with what
  // list_cached_summaries skips skipped alike.
  std::vector<std::shared_ptr<const MatchSummary>> records();

  // thread: any but the main thread (file I/O). store_match_summary that
  // also files the record as written, so the next scan need not read it.
  bool store(const MatchSummary& summary);

  // thread: any. Forgets every entry: the next scan reads every file.
  void clear();

  // thread: any. How many files have an entry.
  std::size_t size() const;

  // Identity and version of one file as stat reports it.
  struct FileKey {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    friend bool operator==(const FileKey&, const FileKey&) = default;
  };

 private:
  struct Entry {
    FileKey key;
    std::shared_ptr<const MatchSummary> record;  // null: the file does not decode
    std::uint64_t generation = 0;                // when it was filed
  };

  void file_entry(const std::string& name, const FileKey& key, std::shared_ptr<const MatchSummary> record,
                  std::uint64_t unless_newer_than);

  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;  // by file name
  std::uint64_t generation_ = 0;
};

}  // namespace tarnwick
