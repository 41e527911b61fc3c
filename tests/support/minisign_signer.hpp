#pragma once
// A minisign key pair made at test time with OpenSSL, producing the key and
// signature texts an update manifest carries (base64 of the minisign files).
#include <memory>
#include <string>
#include <string_view>

namespace tarnwick::testing {

class MinisignSigner {
 public:
  MinisignSigner();  // a fresh Ed25519 key with a random key id
  ~MinisignSigner();
  MinisignSigner(const MinisignSigner&) = delete;
  MinisignSigner& operator=(const MinisignSigner&) = delete;

  // base64 of the public-key file ("untrusted comment: ...\nRW...\n").
  std::string public_key() const;
  // base64 of the signature file. `prehashed` signs BLAKE2b-512 of the data
  // ("ED", what current minisign writes); otherwise the data itself ("Ed").
  std::string sign(std::string_view data, bool prehashed = true,
                   std::string_view trusted_comment = "timestamp:1700000000\tfile:tarnwick") const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

std::string base64_encode(std::string_view bytes);

}  // namespace tarnwick::testing
