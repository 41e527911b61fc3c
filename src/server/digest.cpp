/*
 * SHA-256 over raw bytes through OpenSSL, and a short hex name taken from it.
 */
#include "server/digest.hpp"

#include <openssl/sha.h>

namespace tarnwick {

std::array<std::uint8_t, 32> sha256_digest(std::string_view bytes) {
  std::array<std::uint8_t, 32> out{};
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
  return out;
}

std::string digest_stem(std::string_view key) {
  static constexpr char kHex[] = "0123456789abcdef";
  auto digest = sha256_digest(key);
  std::string out;
  out.reserve(32);
  // Only 16 of the 32 bytes are used: a byte 0xab becomes "ab", giving 32 characters.
  for (std::size_t i = 0; i < 16; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 0xf];
  }
  return out;
}

}  // namespace tarnwick
