/*
 * Makes a fresh proof key: 32 bytes from the system's random source become the base64url verifier,
 * and the challenge is the base64url encoding of that verifier's SHA-256 digest, as pkce_challenge
 * computes it.
 */
#include "auth/pkce.hpp"

#include <array>

#include "codec/base64.hpp"
#include "platform/random.hpp"
#include "server/digest.hpp"

namespace tarnwick {

std::string pkce_challenge(std::string_view verifier) {
  const auto digest = sha256_digest(verifier);
  return base64url_encode(digest);
}

ProofKey make_proof_key() {
  std::array<std::uint8_t, 32> raw{};
  platform::fill_random(std::span<unsigned char>(raw.data(), raw.size()));
  std::string verifier = base64url_encode(raw);
  std::string challenge = pkce_challenge(verifier);
  return {std::move(verifier), std::move(challenge)};
}

}  // namespace tarnwick
