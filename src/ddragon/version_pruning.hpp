#pragma once
// Removing the cached files of game versions that are no longer current.
#include <filesystem>
#include <string_view>

namespace tarnwick {

// In `dir`/data and `dir`/img/cdn, removes every folder whose name starts
// with an ASCII digit and differs from `current`, with everything inside
// (links are removed, not followed). Files and names that do not start with
// a digit stay. Every failure is passed over.
void prune_old_versions(const std::filesystem::path& dir, std::string_view current);

}  // namespace tarnwick
