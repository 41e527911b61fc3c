#pragma once
// Whole JSON documents kept in files, read and written on the runtime's
// blocking pool: the cache's disk copies and the service's stored answers.
#include <boost/json/value.hpp>

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>

#include "runtime/task.hpp"

namespace tarnwick::fs {

// thread: runtime. Reads and parses one JSON file on the blocking pool;
// nothing when it is missing, unreadable or not JSON.
Task<std::optional<boost::json::value>> read_json_file(Runtime& runtime, std::filesystem::path path);
// thread: runtime. Writes compact JSON through a temporary file on the
// blocking pool; failures are ignored (the folder is not created). Text
// longer than `max_bytes` is not written.
Task<void> write_json_file(Runtime& runtime, std::filesystem::path path, const boost::json::value& value,
                           std::size_t max_bytes = std::numeric_limits<std::size_t>::max());

}  // namespace tarnwick::fs
