#include "lcu/wine_paths.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/text/unicode.hpp"

namespace tarnwick {

namespace stdfs = std::filesystem;

stdfs::path default_wine_prefix() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && prefix[0] == '/') return prefix;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return stdfs::path(home) / ".wine";
  return {};
}

namespace {

// Longer than any path this system can open (PATH_MAX): no install folder
// is named by such a text, and walking it would only cost time.
constexpr std::size_t kMaxWindowsPath = 4096;

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The components below the drive's root, resolved as Windows does before it
// looks at the disk: "." and empty ones dropped, ".." taking back the one
// before it and staying at the root when there is none.
std::vector<std::string_view> path_components(std::string_view rest) {
  std::vector<std::string_view> parts;
  while (!rest.empty()) {
    const auto end = rest.find_first_of("\\/");
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  return parts;
}

// The entry of `folder` named `name`, or one that differs only in ASCII
// case; none when the folder holds neither.
std::optional<stdfs::path> existing_child(const stdfs::path& folder, std::string_view name) {
  stdfs::path exact = folder / name;
  std::error_code ec;
  if (stdfs::exists(exact, ec)) return exact;
  const std::string wanted = text::ascii_lower(name);
  for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (text::ascii_lower(it->path().filename().string()) == wanted) return it->path();
  }
  return std::nullopt;
}

}  // namespace

std::optional<stdfs::path> map_windows_path(std::string_view windows_path, const stdfs::path& prefix) {
  if (prefix.empty() || windows_path.size() < 2 || windows_path.size() > kMaxWindowsPath ||
      !is_letter(windows_path[0]) || windows_path[1] != ':')
    return std::nullopt;
  std::string_view rest = windows_path.substr(2);
  if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') return std::nullopt;  // drive-relative

  std::string drive = text::ascii_lower(windows_path.substr(0, 1)) + ":";
  stdfs::path path = prefix / "dosdevices" / drive;
  std::error_code ec;
  if (drive == "c:" && !stdfs::exists(path, ec)) path = prefix / "drive_c";

  // The disk is asked only while the path so far exists: below a missing
  // folder nothing can match, so the rest is taken as written.
  bool on_disk = true;
  for (const auto part : path_components(rest)) {
    if (on_disk) {
      if (auto found = existing_child(path, part)) {
        path = std::move(*found);
        continue;
      }
      on_disk = false;
    }
    path /= part;
  }
  return path;
}

}  // namespace tarnwick
