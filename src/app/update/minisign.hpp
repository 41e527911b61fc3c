#pragma once
// Checking a download against a minisign signature (Ed25519; "ED"
// signatures sign the BLAKE2b-512 digest of the data). The trusted comment's
// global signature is checked too.
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace tarnwick {

// `public_key`: the base64 of a minisign public-key file, or its bare key
// line. `signature`: the base64 of a minisign signature file, or the file's
// text. Success only when the key ids match and both signatures verify.
Result<void> verify_minisign(std::string_view public_key, std::string_view signature, std::string_view data);


}  // namespace tarnwick
