#pragma once
// The proof key of one sign-in (RFC 7636, method S256): a fresh verifier
// that only the exchange carries, and its challenge, which only the start
// page's address carries.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarnwick {

struct ProofKey {
  std::string verifier;   // 32 random bytes, base64url: 43 characters
  std::string challenge;  // base64url(SHA-256(verifier)): 43 characters
};

// The S256 transform of a verifier.
std::string pkce_challenge(std::string_view verifier);

// A new pair from the system's random source.
ProofKey make_proof_key();

}  // namespace tarnwick
