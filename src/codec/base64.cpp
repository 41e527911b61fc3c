/*
 * Encodes with OpenSSL's block encoder, derives the URL-safe form by dropping padding and swapping
 * two characters, and decodes the standard form strictly, collecting six bits per character.
 */
#include "codec/base64.hpp"

#include <openssl/evp.h>

namespace tarnwick {

namespace {

std::string encode(const unsigned char* bytes, std::size_t size) {
  // Reserves four characters for each started group of three bytes, so 5 bytes reserve 8.
  std::string out((size + 2) / 3 * 4, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(size));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

}  // namespace

std::string base64_encode(std::string_view bytes) {
  return encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string base64url_encode(std::span<const std::uint8_t> bytes) {
  std::string out = encode(bytes.data(), bytes.size());
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) {
    if (c == '+') c = '-';
    else if (c == '/') c = '_';
  }
  return out;
}

Result<std::string> base64_decode(std::string_view text) {
  auto value_of = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  std::uint32_t bits = 0;
  int count = 0, padding = 0;
  for (char c : text) {
    if (c == '\n' || c == '\r') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    int v = value_of(c);
    // A character outside the alphabet, or any character after an '=', rejects the whole text.
    if (v < 0 || padding) return fail("not base64");
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    // Four characters complete 24 bits, which are written out as three bytes, most significant
    // first.
    if (++count == 4) {
      out += static_cast<char>(bits >> 16);
      out += static_cast<char>(bits >> 8);
      out += static_cast<char>(bits);
      bits = 0;
      count = 0;
    }
  }
  // A lone leftover character holds only 6 bits, and padding must complete the last group exactly:
  // "QQ==" passes, "QQ=" fails.
  if (count == 1 || padding > 2 || (padding && count + padding != 4)) return fail("not base64");
  if (count == 2) out += static_cast<char>(bits >> 4);
  if (count == 3) {
    out += static_cast<char>(bits >> 10);
    out += static_cast<char>(bits >> 2);
  }
  return out;
}

}  // namespace tarnwick
