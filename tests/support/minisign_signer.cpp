/*
 * Makes a throwaway Ed25519 key pair with OpenSSL and writes minisign-style public-key and
 * signature files, each returned as base64 of the whole file text. Impl owns the key and an
 * eight-byte random key id. public_key and sign both put that id after a two-letter tag, which
 * lets a verifier match a signature to its key. sign signs the data or its BLAKE2b-512 digest,
 * then signs that signature together with the trusted comment.
 */
#include "support/minisign_signer.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace tarnwick::testing {

struct MinisignSigner::Impl {
  EVP_PKEY* key = nullptr;
  std::string key_id;
  // EVP_PKEY_free does nothing on null, so an Impl whose key generation failed still destructs.
  ~Impl() { EVP_PKEY_free(key); }

  std::string ed25519_sign(std::string_view message) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::array<unsigned char, 64> sig{};
    // Goes in as the buffer's room and comes back as the signature's length.
    std::size_t size = sig.size();
    // Ed25519 signs in one pass, so no digest is named and there are no update calls.
    bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1 &&
              EVP_DigestSign(ctx, sig.data(), &size, reinterpret_cast<const unsigned char*>(message.data()),
                             message.size()) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) throw std::runtime_error("Ed25519 signing failed");
    return std::string(reinterpret_cast<const char*>(sig.data()), size);
  }
};

std::string base64_encode(std::string_view bytes) {
  // Four characters for every three bytes, rounded up, plus the null that EVP_EncodeBlock writes;
  // e.g. 5 bytes need 8 characters and 9 bytes of room.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  // n does not count the null, so the null is dropped here.
  out.resize(static_cast<std::size_t>(n));
  return out;
}

MinisignSigner::MinisignSigner() : impl_(std::make_unique<Impl>()) {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
  bool ok = ctx && EVP_PKEY_keygen_init(ctx) == 1 && EVP_PKEY_keygen(ctx, &impl_->key) == 1;
  EVP_PKEY_CTX_free(ctx);
  impl_->key_id.resize(8);
  ok = ok && RAND_bytes(reinterpret_cast<unsigned char*>(impl_->key_id.data()), 8) == 1;
  if (!ok) throw std::runtime_error("cannot make an Ed25519 key");
}

MinisignSigner::~MinisignSigner() = default;

std::string MinisignSigner::public_key() const {
  std::array<unsigned char, 32> raw{};
  std::size_t size = raw.size();
  if (EVP_PKEY_get_raw_public_key(impl_->key, raw.data(), &size) != 1) throw std::runtime_error("no public key");
  std::string blob = "Ed" + impl_->key_id + std::string(reinterpret_cast<const char*>(raw.data()), size);
  std::string file = "untrusted comment: minisign public key: TEST\n" + base64_encode(blob) + "\n";
  // Encoded twice: the key line is base64 of the blob, then the whole file text is base64 again.
  return base64_encode(file);
}

std::string MinisignSigner::sign(std::string_view data, bool prehashed, std::string_view trusted_comment) const {
  std::string message(data);
  if (prehashed) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_blake2b512(), nullptr) != 1)
      throw std::runtime_error("BLAKE2b failed");
    message.assign(reinterpret_cast<const char*>(digest.data()), size);
  }
  std::string signature = impl_->ed25519_sign(message);
  // This second signature covers the raw signature followed by the trusted comment, which ties the
  // comment to this signature.
  std::string global = impl_->ed25519_sign(signature + std::string(trusted_comment));
  // The tag says whether the digest or the data was signed; the key id names the key that signed.
  std::string file = "untrusted comment: signature from tarnwick test key\n" +
                     base64_encode((prehashed ? "ED" : "Ed") + impl_->key_id + signature) + "\ntrusted comment: " +
                     std::string(trusted_comment) + "\n" + base64_encode(global) + "\n";
  return base64_encode(file);
}

}  // namespace tarnwick::testing
