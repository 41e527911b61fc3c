#pragma once
// Base64 both ways: the padded standard form (Basic credentials, minisign
// keys and signatures) and the unpadded URL-safe one (the sign-in proof key).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace tarnwick {

std::string base64_encode(std::string_view bytes);
std::string base64url_encode(std::span<const std::uint8_t> bytes);

// Strict: only the standard alphabet, padding only at the end and only as
// much as the length needs; line breaks are skipped. "not base64" otherwise.
Result<std::string> base64_decode(std::string_view text);

}  // namespace tarnwick
