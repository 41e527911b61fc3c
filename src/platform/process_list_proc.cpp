/*
 * Reads /proc-style folders: numeric entries owned by the given user become pid and argument lists
 * sorted by pid, and a process's environ file is scanned for one name. split_nul and pid_of are
 * the parsing helpers both paths share, and own_arguments reads this process's own /proc entry
 * directly.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "fs/files.hpp"
#include "platform/process_list.hpp"

namespace tarnwick::platform {

namespace {

// Splits at each NUL; a trailing NUL adds no empty part, but two in a row do: "a\0\0b\0" gives
// "a", "", "b".
std::vector<std::string> split_nul(std::string_view bytes) {
  std::vector<std::string> parts;
  while (!bytes.empty()) {
    auto end = bytes.find('\0');
    parts.emplace_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return parts;
}

// Only a whole, positive decimal name counts: "self", "12a" and "0" are refused.
std::optional<long> pid_of(const std::string& name) {
  long pid = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (ec != std::errc() || end != name.data() + name.size() || pid <= 0) return std::nullopt;
  return pid;
}

}  // namespace

std::vector<ProcessEntry> list_user_processes(const std::filesystem::path& proc_root, unsigned uid) {
  std::vector<ProcessEntry> out;
  std::error_code ec;
  // A folder that cannot be opened or advanced ends the walk, keeping what was gathered so far.
  for (std::filesystem::directory_iterator it(proc_root, ec), end; !ec && it != end; it.increment(ec)) {
    auto pid = pid_of(it->path().filename().string());
    if (!pid) continue;
    // The owner of the /proc entry is the process's effective user: trusting
    // only our own keeps another account's process from steering discovery.
    struct stat info {};
    if (::stat(it->path().c_str(), &info) != 0 || info.st_uid != uid) continue;
    auto cmdline = fs::read_file(it->path() / "cmdline");
    if (!cmdline || cmdline->empty()) continue;
    out.push_back({*pid, split_nul(*cmdline)});
  }
  // Directory order is unspecified, hence the sort.
  std::ranges::sort(out, {}, &ProcessEntry::pid);
  return out;
}

std::optional<std::string> process_environment(const std::filesystem::path& proc_root, long pid,
                                               std::string_view name) {
  auto environ = fs::read_file(proc_root / std::to_string(pid) / "environ");
  if (!environ) return std::nullopt;
  for (const auto& entry : split_nul(*environ)) {
    // Needs the name followed by '=': for "HOME", "HOME=/x" gives "/x", "HOMEDIR=/y" is passed
    // over, and the first match wins.
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
      return entry.substr(name.size() + 1);
  }
  return std::nullopt;
}

std::vector<std::string> own_arguments() {
  auto cmdline = fs::read_file("/proc/self/cmdline");
  return cmdline ? split_nul(*cmdline) : std::vector<std::string>{};
}

unsigned current_user_id() { return ::getuid(); }

}  // namespace tarnwick::platform
