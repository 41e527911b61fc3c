#include "games/static_files.hpp"

#include "cache/cache_file.hpp"
#include "fs/files.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

std::optional<std::filesystem::path> version_file(const std::filesystem::path& dir, std::string_view version,
                                                  std::initializer_list<std::string_view> rest) {
  // A version from outside must not climb out of the folder or name another one.
  if (!fs::is_game_version(version)) return std::nullopt;
  auto base = fs::confined_path(dir, {"data", version});
  if (!base) return std::nullopt;
  auto path = fs::confined_path(*base, rest);
  if (!path) return std::nullopt;
  return std::move(*path);
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the runtime outlives its tasks
Task<std::optional<std::string>> read_version_file(Runtime& runtime, std::optional<std::filesystem::path> path) {
  if (!path) co_return std::nullopt;
  auto read = [path = std::move(*path)]() -> std::optional<std::string> {
    auto text = fs::read_regular_file(path, kMaxStaticFileBytes);
    if (!text) return std::nullopt;
    return std::move(*text);
  };
  co_return co_await runtime.run_blocking(std::move(read));
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the runtime outlives its tasks
Task<void> write_version_file(Runtime& runtime, std::optional<std::filesystem::path> path, std::string bytes) {
  if (!path) co_return;
  std::filesystem::path file = std::move(*path);
  co_await write_cache_file(runtime, std::move(file), std::move(bytes));
}

}  // namespace tarnwick
