/*
 * Finds, overwrites and re-executes the running program on Linux for the updater. The program path
 * comes from the /proc/self/exe link. replace_program_file writes the new bytes through a
 * temporary file and marks the file executable. restart_program execs the new file with the
 * process's original arguments and returns only if execv fails.
 */
#include "app/self_replace.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "fs/files.hpp"

namespace tarnwick {

UpdateTarget default_update_target() { return UpdateTarget{{}, &restart_program}; }

Result<std::filesystem::path> running_program_file() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return fail("cannot find the program file: " + ec.message());
  return path;
}

Result<void> replace_program_file(const std::filesystem::path& program_file, std::string_view bytes) {
  if (auto written = fs::write_file_via_temp(program_file, bytes); !written) return written;
  if (::chmod(program_file.c_str(), 0755) != 0)
    return fail("cannot make " + program_file.string() + " executable: " + std::strerror(errno));
  return {};
}

Result<void> restart_program(const std::filesystem::path& program_file) {
  // The original arguments, so the new program starts as this one did.
  auto cmdline = fs::read_file("/proc/self/cmdline");
  std::vector<std::string> args;
  // The command line is NUL-separated: "prog\0--x\0" yields "prog" then "--x", and the final
  // terminator leaves nothing, ending the loop.
  if (cmdline) {
    std::string_view rest = *cmdline;
    while (!rest.empty()) {
      auto end = rest.find('\0');
      args.emplace_back(rest.substr(0, end));
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
  }
  // With no readable command line, argv[0] falls back to the program's own path.
  if (args.empty()) args.push_back(program_file.string());
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ::execv(program_file.c_str(), argv.data());
  return fail(std::string("cannot start the new version: ") + std::strerror(errno));
}

}  // namespace tarnwick
