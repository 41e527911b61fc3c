#pragma once
// SHA-256 (FIPS 180-4), for the names of the disk copies and the sign-in
// challenge.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick {

std::array<std::uint8_t, 32> sha256_digest(std::string_view bytes);

// The first 16 bytes of the key's SHA-256 digest as 32 lower-case hex digits:
// the stem of a disk copy's file name.
std::string digest_stem(std::string_view key);

}  // namespace tarnwick
