#pragma once
// Files the game screens keep beside a game version's static data, in the
// static-data folder's "data/{version}/": the augment table and the
// champion spell files. Pruned with their version folder.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/task.hpp"

namespace tarnwick {

// Larger files are not ours.
inline constexpr std::size_t kMaxStaticFileBytes = 16u << 20;

// `rest` below "{dir}/data/{version}", or nothing when the version is not a
// game version or a segment is not a safe file name: the data is then used
// for the call only and fetched again next time. Thread-agnostic.
std::optional<std::filesystem::path> version_file(const std::filesystem::path& dir, std::string_view version,
                                                  std::initializer_list<std::string_view> rest);

// thread: runtime. The file's text, read on the blocking pool; nothing when
// there is no path, no file, or it cannot be read.
Task<std::optional<std::string>> read_version_file(Runtime& runtime, std::optional<std::filesystem::path> path);

// thread: runtime. Stores the bytes with write_cache_file (folders made,
// replaced whole, failures dropped); nothing when there is no path.
Task<void> write_version_file(Runtime& runtime, std::optional<std::filesystem::path> path, std::string bytes);

}  // namespace tarnwick
