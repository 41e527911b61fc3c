#include "ddragon/version_pruning.hpp"

#include <system_error>

namespace tarnwick {

namespace stdfs = std::filesystem;

namespace {

void prune_folder(const stdfs::path& folder, std::string_view current) {
  std::error_code ec;
  stdfs::directory_iterator it(folder, ec);
  if (ec) return;
  for (; it != stdfs::directory_iterator(); it.increment(ec)) {
    if (ec) return;
    const auto& entry = *it;
    std::string name = entry.path().filename().string();
    if (name.empty() || name[0] < '0' || name[0] > '9' || name == current) continue;
    // A folder goes with its content (links inside are removed, never
    // followed); a link goes itself; a plain file stays.
    std::error_code type_ec, remove_ec;
    if (entry.is_symlink(type_ec)) stdfs::remove(entry.path(), remove_ec);
    else if (entry.is_directory(type_ec)) stdfs::remove_all(entry.path(), remove_ec);
  }
}

}  // namespace

void prune_old_versions(const stdfs::path& dir, std::string_view current) {
  prune_folder(dir / "data", current);
  prune_folder(dir / "img" / "cdn", current);
}

}  // namespace tarnwick
