#pragma once
// The processes of one user, as /proc shows them. The root is a parameter so
// tests can hand in a folder laid out like /proc.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::platform {

struct ProcessEntry {
  long pid = 0;
  std::vector<std::string> argv;  // from cmdline, split at NUL
};

// thread: any (blocking). Processes whose /proc entry belongs to `uid`, in
// ascending pid order; entries that vanish or cannot be read are skipped.
std::vector<ProcessEntry> list_user_processes(const std::filesystem::path& proc_root, unsigned uid);

// The value of `name` in the process's environment, when readable and set.
std::optional<std::string> process_environment(const std::filesystem::path& proc_root, long pid,
                                               std::string_view name);

// This process's own command line, split at NUL; empty when unreadable.
std::vector<std::string> own_arguments();

// The real user id of this process.
unsigned current_user_id();

}  // namespace tarnwick::platform
