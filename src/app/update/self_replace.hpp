#pragma once
// Putting a verified release in place of the running program and starting it.
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/result.hpp"

namespace tarnwick {

// Where an update goes and how the program restarts afterwards. Set-up
// installs the real ones; tests point them at a scratch file and a recorder.
struct UpdateTarget {
  // Empty: the running executable (/proc/self/exe), resolved at install time.
  std::filesystem::path program_file;
  // Replaces the process with the program at the path (answers only on
  // failure in the real one).
  std::function<Result<void>(const std::filesystem::path&)> restart;
};

UpdateTarget default_update_target();

// The running executable's path.
Result<std::filesystem::path> running_program_file();

// Whether this user may put a new program file in place of `program_file`:
// the replacement is a new file renamed over it, so its folder must be
// writable. Not so for a copy installed for all users (/usr, /opt), which
// the system's package manager or the install command updates.
bool user_can_replace(const std::filesystem::path& program_file);

// Replaces `program_file` whole: a temporary file beside it, flushed and
// renamed over it, left with mode 0755. A failure leaves the old program.
Result<void> replace_program_file(const std::filesystem::path& program_file, std::string_view bytes);

// execv of `program_file` with this process's own arguments.
Result<void> restart_program(const std::filesystem::path& program_file);

}  // namespace tarnwick
