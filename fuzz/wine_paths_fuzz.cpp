// The Windows paths come from any same-user process named like the League
// client and from its product settings file: any text must map or be
// refused without fault. The prefix is a small tree made once.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "lcu/wine_paths.hpp"

namespace {

namespace stdfs = std::filesystem;

struct Prefix {
  stdfs::path path;
  Prefix() {
    std::string pattern = (stdfs::temp_directory_path() / "wine-paths-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path = pattern;
    stdfs::create_directories(path / "drive_c" / "Riot Games" / "League of Legends" / "Config");
    stdfs::create_directories(path / "games");
    stdfs::create_directories(path / "dosdevices");
    stdfs::create_directory_symlink("../drive_c", path / "dosdevices" / "c:");
    stdfs::create_directory_symlink("../games", path / "dosdevices" / "d:");
  }
  ~Prefix() {
    std::error_code ignored;
    stdfs::remove_all(path, ignored);
  }
};

bool has_parent_step(std::string_view text) {
  for (std::size_t at = text.find(".."); at != std::string_view::npos; at = text.find("..", at + 1)) {
    const bool starts = at == 0 || text[at - 1] == '\\' || text[at - 1] == '/';
    const bool ends = at + 2 == text.size() || text[at + 2] == '\\' || text[at + 2] == '/';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Prefix prefix;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto mapped = tarnwick::map_windows_path(text, prefix.path);
  // Without a ".." step the answer names something inside the prefix.
  if (mapped && !has_parent_step(text) && !mapped->string().starts_with(prefix.path.string() + "/")) std::abort();
  return 0;
}
