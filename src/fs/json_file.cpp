/*
 * Reads and writes whole JSON files on the runtime's blocking pool, so awaiting coroutines never
 * touch the disk. Reading turns every failure into an empty answer; writing goes through a
 * temporary file and drops failures.
 */
#include "fs/json_file.hpp"

#include "fs/files.hpp"
#include "core/json/json.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick::fs {

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the runtime outlives its tasks
Task<std::optional<boost::json::value>> read_json_file(Runtime& runtime, std::filesystem::path path) {
  auto work = [path = std::move(path)]() -> std::optional<boost::json::value> {
    auto text = fs::read_file(path);
    if (!text) return std::nullopt;
    // A file that reads but fails to parse gives the same empty answer as a missing one.
    auto value = json::read_strict(*text);
    if (!value) return std::nullopt;
    return std::move(*value);
  };
  co_return co_await runtime.run_blocking(std::move(work));
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<void> write_json_file(Runtime& runtime, std::filesystem::path path, const boost::json::value& value,
                           std::size_t max_bytes) {
  // The text is made here, before the hop, so `value` need not outlive the blocking job.
  auto work = [path = std::move(path), text = json::write(value), max_bytes] {
    // Oversized text and a failed write are both dropped silently.
    if (text.size() <= max_bytes) (void)fs::write_file_via_temp(path, text);
    return true;
  };
  co_await runtime.run_blocking(std::move(work));
}

}  // namespace tarnwick::fs
