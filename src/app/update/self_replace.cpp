/*
 * Finds, checks, replaces and restarts the running Linux executable. default_update_target leaves
 * the path empty, so the running file is looked up through /proc/self/exe at install time, and it
 * restarts through restart_program. Set-up asks user_can_replace before replace_program_file
 * writes the new bytes.
 */
#include "app/update/self_replace.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "fs/files.hpp"
#include "platform/process_list.hpp"

namespace tarnwick {

UpdateTarget default_update_target() { return UpdateTarget{{}, &restart_program}; }

Result<std::filesystem::path> running_program_file() {
  std::error_code ec;
  // The /proc/self/exe link gives the running executable's absolute path, even when it was started
  // through a relative path or a symlink.
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return fail("cannot find the program file: " + ec.message());
  return path;
}

bool user_can_replace(const std::filesystem::path& program_file) {
  // A bare file name has no parent, so the current folder is checked instead.
  const auto folder = program_file.parent_path();
  // access(2) answers for the real user, as the rename would be judged.
  return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

Result<void> replace_program_file(const std::filesystem::path& program_file, std::string_view bytes) {
  if (auto written = fs::write_file_via_temp(program_file, bytes); !written) return written;
  // Setting 0755 on the replaced file makes it executable by all and writable by its owner,
  // whatever mode the temporary was made with.
  if (::chmod(program_file.c_str(), 0755) != 0)
    return fail("cannot make " + program_file.string() + " executable: " + std::strerror(errno));
  return {};
}

Result<void> restart_program(const std::filesystem::path& program_file) {
  // The original arguments, so the new program starts as this one did.
  std::vector<std::string> args = platform::own_arguments();
  // When the own arguments cannot be read, the program path becomes argv[0], so execv still gets a
  // vector of at least one argument.
  if (args.empty()) args.push_back(program_file.string());
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& arg : args) argv.push_back(arg.data());
  // execv needs a null-terminated array. The pointers point into args, which lives until the call.
  argv.push_back(nullptr);
  ::execv(program_file.c_str(), argv.data());
  // execv returns only on failure, so reaching this line means the exec failed, and errno holds
  // the reason.
  return fail(std::string("cannot start the new version: ") + std::strerror(errno));
}

}  // namespace tarnwick
