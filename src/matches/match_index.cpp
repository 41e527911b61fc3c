#include "matches/match_index.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "fs/files.hpp"
#include "matches/match_codec.hpp"
#include "matches/match_files.hpp"
#include "riot/platform.hpp"

namespace tarnwick {

namespace {

using FileKey = MatchCacheIndex::FileKey;

std::int64_t nanoseconds(const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

FileKey key_of(const struct stat& info) {
  return FileKey{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                 static_cast<std::int64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

struct Listed {
  std::string name;
  FileKey key;
  std::shared_ptr<const MatchSummary> record;
  bool known = false;  // the entry matched: nothing to read
};

// The regular files of `folder` no larger than a match file may be, our
// own temporaries left out, in listing order (the order directory_iterator
// gives). stat follows links, as opening the file would; nothing is opened,
// so a FIFO cannot block.
std::vector<Listed> list_match_files(const std::filesystem::path& folder) {
  std::vector<Listed> out;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return out;
  const int fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // A match being stored stands beside its file as a temporary too.
    if (name == "." || name == ".." || fs::is_staged_temp_name(name)) continue;
    struct stat info {};
    if (::fstatat(fd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
    if (static_cast<std::uint64_t>(info.st_size) > kMaxMatchFileBytes) continue;
    out.push_back(Listed{std::string(name), key_of(info), nullptr, false});
  }
  ::closedir(dir);
  return out;
}

}  // namespace

std::vector<std::shared_ptr<const MatchSummary>> MatchCacheIndex::records() {
  std::uint64_t started = 0;
  {
    std::lock_guard lock(mutex_);
    started = generation_;
  }
  std::vector<Listed> listed = list_match_files(folder_);
  std::unordered_set<std::string_view> names;
  names.reserve(listed.size());
  for (const Listed& file : listed) names.insert(file.name);

  {
    std::lock_guard lock(mutex_);
    for (Listed& file : listed) {
      auto it = entries_.find(file.name);
      if (it == entries_.end() || it->second.key != file.key) continue;
      file.record = it->second.record;
      file.known = true;
    }
    // Files gone since they were filed; an entry filed after the listing
    // began may name a file the listing missed, so it stays.
    std::erase_if(entries_, [&](const auto& item) {
      return item.second.generation <= started && !names.contains(item.first);
    });
  }

  // Read with the lock released. The key was taken before the read, so a
  // file replaced in between is read again next time, never kept stale.
  for (Listed& file : listed) {
    if (file.known) continue;
    auto text = fs::read_regular_file(folder_ / file.name, kMaxMatchFileBytes);
    if (!text) continue;  // not filed: an unreadable file is tried again
    if (auto record = decode_match_summary(*text))
      file.record = std::make_shared<const MatchSummary>(std::move(*record));
    file_entry(file.name, file.key, file.record, started);
  }

  std::vector<std::shared_ptr<const MatchSummary>> out;
  out.reserve(listed.size());
  for (Listed& file : listed)
    if (file.record) out.push_back(std::move(file.record));
  return out;
}

void MatchCacheIndex::file_entry(const std::string& name, const FileKey& key,
                                 std::shared_ptr<const MatchSummary> record, std::uint64_t unless_newer_than) {
  std::lock_guard lock(mutex_);
  auto [it, fresh] = entries_.try_emplace(name);
  // A write filed while this scan read keeps its entry: it is the newer one.
  if (!fresh && it->second.generation > unless_newer_than) return;
  it->second = Entry{key, std::move(record), ++generation_};
}

bool MatchCacheIndex::store(const MatchSummary& summary) {
  if (!validate_id(summary.id)) return false;
  const std::string name = match_file_name(summary.id);
  const std::filesystem::path target = folder_ / name;
  const std::string bytes = encode_match_summary(summary);
  // A file the reader refuses would be fetched and written again on every call.
  if (bytes.size() > kMaxMatchFileBytes) return false;
  auto staged = fs::stage_file(target, bytes);
  if (!staged) return false;
  struct stat written {};
  const bool stated = ::stat(staged->temp_path().c_str(), &written) == 0;
  if (!staged->commit()) return false;

  // Filed only when the target is still the file written here: a writer
  // that replaced it meanwhile leaves the entry to the next scan. The key
  // is taken after the rename, which changes the file's change time.
  struct stat now {};
  if (!stated || ::stat(target.c_str(), &now) != 0 || now.st_dev != written.st_dev || now.st_ino != written.st_ino)
    return true;
  // Decoded from the bytes written, so the entry is what a scan would read.
  std::shared_ptr<const MatchSummary> record;
  if (auto decoded = decode_match_summary(bytes)) record = std::make_shared<const MatchSummary>(std::move(*decoded));
  file_entry(name, key_of(now), std::move(record), std::numeric_limits<std::uint64_t>::max());
  return true;
}

void MatchCacheIndex::clear() {
  std::unordered_map<std::string, Entry> gone;
  {
    std::lock_guard lock(mutex_);
    gone.swap(entries_);
  }
  // `gone` frees the records here, with the lock released.
}

std::size_t MatchCacheIndex::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace tarnwick
