#pragma once
// The system random source (getrandom), for keys and nonces.
#include <cstddef>
#include <span>
#include <string>

namespace tarnwick::platform {

// Fills `out` from the kernel's random source. Blocks only until the source
// is seeded at boot; a failure there leaves nothing safe to do, so it is fatal.
void fill_random(std::span<unsigned char> out);

// `bytes` random bytes as lower-case hex (2 * bytes characters).
std::string random_hex(std::size_t bytes);

}  // namespace tarnwick::platform
