#include "cache/cache_file.hpp"

#include <system_error>

#include "fs/files.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the runtime outlives its tasks
Task<void> write_cache_file(Runtime& runtime, std::filesystem::path path, std::string bytes) {
  // Named, not a temporary inside the co_await: see runtime/runtime.hpp.
  auto work = [path = std::move(path), bytes = std::move(bytes)] {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    (void)fs::write_file_via_temp(path, bytes);
    return true;
  };
  co_await runtime.run_blocking(std::move(work));
}

}  // namespace tarnwick
