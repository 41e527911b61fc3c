#pragma once
// Storing one cache file from a task without blocking the async workers.
#include <filesystem>
#include <string>

#include "runtime/task.hpp"

namespace tarnwick {

// thread: runtime. Creates the file's folder with its missing parents, then
// replaces the file whole (through a temporary file beside it, so a crash
// never leaves a torn copy that later reads as damaged data). Both steps run
// on the blocking pool; the write is attempted even when the folders could
// not be made. Failures are dropped: a cache file is only a copy.
Task<void> write_cache_file(Runtime& runtime, std::filesystem::path path, std::string bytes);

}  // namespace tarnwick
