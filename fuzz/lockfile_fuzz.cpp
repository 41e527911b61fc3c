// The lockfile is written by the League client (or anything in its folder):
// any text must give credentials with a usable port, or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lcu/lockfile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto connection = tarnwick::parse_lockfile(text)) {
    if (connection->port == 0 || !connection->authorization.starts_with("Basic ")) std::abort();
  }
  return 0;
}
