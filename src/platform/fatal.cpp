#include "platform/fatal.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tarnwick::platform {

void fatal_error(std::string_view message) {
  std::string line(message);
  line.push_back('\n');
  // write(2) rather than iostreams: nothing here may allocate locks or flush buffers of other threads.
  [[maybe_unused]] auto n = ::write(STDERR_FILENO, line.data(), line.size());
  std::abort();
}

}  // namespace tarnwick::platform
