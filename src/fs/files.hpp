#pragma once
// File helpers shared by every module that stores something.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace tarnwick::fs {

namespace stdfs = std::filesystem;

// Replaces `target` atomically: a unique temporary file beside it is written,
// flushed to disk and renamed over the target, keeping the target's mode.
// A failure at any step leaves the old file whole and removes the temporary.
// When `target` is a symbolic link, the file the link leads to is the one
// replaced (temporary beside it), and the link stays a link; a chain of links
// that loops or is longer than 40 fails with strerror(ELOOP), touching none.
// Each write first removes the file's own temporaries older than a minute
// (remove_stale_temps_of), left there by a write that was killed.
Result<void> write_file_via_temp(const stdfs::path& target, std::string_view bytes);

// write_file_via_temp in two steps, for writers that must decide under a
// lock whether their file goes in place: stage_file does the slow part
// (write and flush the temporary) with no lock held, commit() only renames.
// A staged file dropped without commit() is removed.
class StagedFile {
 public:
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  ~StagedFile();

  // Renames the temporary over the target; at most once.
  Result<void> commit();
  // The temporary written; empty once committed.
  const stdfs::path& temp_path() const { return temp_; }

 private:
  friend Result<StagedFile> stage_file(const stdfs::path& target, std::string_view bytes);
  StagedFile(stdfs::path temp, stdfs::path target) : temp_(std::move(temp)), target_(std::move(target)) {}

  stdfs::path temp_;  // empty once committed or moved from
  stdfs::path target_;
};

Result<StagedFile> stage_file(const stdfs::path& target, std::string_view bytes);

// Whether `name` is one of the temporaries stage_file makes: the target's
// name, ".tmp-" and six letters or digits.
bool is_staged_temp_name(std::string_view name);

// Removes the temporaries that a process killed mid-write left behind:
// regular files in `folder` (and, with `recursive`, its sub-folders, without
// following links) named as is_staged_temp_name says and last written before
// `cutoff`. Unreadable entries are skipped. Returns how many went.
// thread: any but the main thread (it walks folders).
std::size_t remove_stale_temp_files(const stdfs::path& folder, bool recursive, stdfs::file_time_type cutoff);

// Removes the temporaries of `target` alone (its own name, ".tmp-" and six
// letters or digits, beside it) last written before `cutoff`, for folders
// that are not ours, where other names are none of our business.
// thread: any but the main thread. Returns how many went.
std::size_t remove_stale_temps_of(const stdfs::path& target, stdfs::file_time_type cutoff);

// Creates or truncates `target` in place (for files where a torn write costs
// nothing but a re-download).
Result<void> write_file(const stdfs::path& target, std::string_view bytes);

Result<std::string> read_file(const stdfs::path& path);

// Reads a regular file of at most `max_bytes`. A FIFO, device or folder is
// refused without blocking (opened non-blocking, checked on the open file),
// and so is a longer file. For scans of folders that others can write into.
Result<std::string> read_regular_file(const stdfs::path& path, std::size_t max_bytes);

// A file-name segment that cannot leave its folder or surprise a shell:
// ASCII letters, digits, '-', '_' and '.', not empty, not "." or "..",
// at most 128 bytes.
bool is_safe_segment(std::string_view segment);

// Data Dragon style versions such as "14.23.1" (two to four dotted numbers).
bool is_game_version(std::string_view text);

// Joins segments below `base`, refusing anything that is not a safe segment;
// the answer always lies inside `base`.
Result<stdfs::path> confined_path(const stdfs::path& base, std::initializer_list<std::string_view> segments);

}  // namespace tarnwick::fs
