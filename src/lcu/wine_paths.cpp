#include "lcu/wine_paths.hpp"

#include <cstdlib>
#include <string>

#include "text/unicode.hpp"

namespace tarnwick {

namespace stdfs = std::filesystem;

stdfs::path default_wine_prefix() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && prefix[0] == '/') return prefix;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return stdfs::path(home) / ".wine";
  return {};
}

namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The entry of `folder` named `name`, or one that differs only in ASCII case.
stdfs::path child(const stdfs::path& folder, const std::string& name) {
  stdfs::path exact = folder / name;
  std::error_code ec;
  if (stdfs::exists(exact, ec) || name == "..") return exact;
  std::string wanted = text::ascii_lower(name);
  for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (text::ascii_lower(it->path().filename().string()) == wanted) return it->path();
  }
  return exact;
}

}  // namespace

std::optional<stdfs::path> map_windows_path(std::string_view windows_path, const stdfs::path& prefix) {
  if (prefix.empty() || windows_path.size() < 2 || !is_letter(windows_path[0]) || windows_path[1] != ':')
    return std::nullopt;
  std::string_view rest = windows_path.substr(2);
  if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') return std::nullopt;  // drive-relative

  std::string drive = text::ascii_lower(windows_path.substr(0, 1)) + ":";
  stdfs::path path = prefix / "dosdevices" / drive;
  std::error_code ec;
  if (drive == "c:" && !stdfs::exists(path, ec)) path = prefix / "drive_c";

  while (!rest.empty()) {
    auto end = rest.find_first_of("\\/");
    std::string part(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (part.empty() || part == ".") continue;
    path = child(path, part);
  }
  return path;
}

}  // namespace tarnwick
