#pragma once
// The two per-user folders the program keeps its files in.
#include <filesystem>
#include <string>

#include "core/result.hpp"

namespace tarnwick::platform {

// $XDG_CONFIG_HOME (or ~/.config) joined with the application identifier.
Result<std::filesystem::path> roaming_data_dir(const std::string& identifier);
// $XDG_CACHE_HOME (or ~/.cache) joined with the application identifier.
Result<std::filesystem::path> local_data_dir(const std::string& identifier);

}  // namespace tarnwick::platform
