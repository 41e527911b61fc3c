/*
 * Verifies a minisign signature over a download with OpenSSL's Ed25519 and BLAKE2b-512.
 * verify_minisign decodes the key through read_public_key and splits the signature text into lines
 * with lines_of. It then checks that the signature's key id matches the key's and verifies the
 * data, or its BLAKE2b-512 digest for the prehashed algorithm. Last, it verifies the global
 * signature over the signature bytes plus the trusted comment, and both checks must pass.
 */
#include "app/update/minisign.hpp"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <vector>

#include "codec/base64.hpp"

namespace tarnwick {

namespace {

// Sizes in bytes: a decoded key is 2 algorithm bytes + 8 id bytes + 32 key bytes = 42, and a
// decoded signature line is 2 + 8 + 64 = 74.
constexpr std::size_t kKeyIdSize = 8;
constexpr std::size_t kPublicKeySize = 32;
constexpr std::size_t kSignatureSize = 64;
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

struct PublicKey {
  std::string key_id;
  std::string key;
};

// Splits on '\n' and drops one trailing '\r' per line. A final newline adds no empty line because
// the loop stops once text is empty: "a\r\nb\n" gives {"a","b"}. The views point into text, so its
// buffer must outlive them.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Accepts the base64 of the 42-byte key itself, or the base64 of a whole key file whose second
// line is itself base64 of the key. Either way the result must be 42 bytes starting with "Ed".
Result<PublicKey> read_public_key(std::string_view text) {
  auto decoded = base64_decode(text);
  if (!decoded) return fail("invalid public key");
  std::string raw = std::move(*decoded);
  if (raw.size() != 2 + kKeyIdSize + kPublicKeySize) {
    // The base64 of a whole key file: the key is its second line.
    auto lines = lines_of(raw);
    if (lines.size() < 2) return fail("invalid public key");
    auto key_line = base64_decode(lines[1]);
    if (!key_line) return fail("invalid public key");
    raw = std::move(*key_line);
  }
  if (raw.size() != 2 + kKeyIdSize + kPublicKeySize || raw.compare(0, 2, "Ed") != 0)
    return fail("invalid public key");
  // The 8-byte id is bytes 2 to 9, and the 32-byte key is bytes 10 to 41.
  return PublicKey{raw.substr(2, kKeyIdSize), raw.substr(2 + kKeyIdSize)};
}

// Deleters, so the OpenSSL objects are freed on every return path of ed25519_verify.
struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// The null digest arguments and the one-shot EVP_DigestVerify are how OpenSSL runs Ed25519, which
// takes no streamed updates. Any set-up failure returns false.
bool ed25519_verify(const std::string& public_key, std::string_view signature, std::string_view message) {
  std::unique_ptr<EVP_PKEY, PkeyFree> key(EVP_PKEY_new_raw_public_key(
      EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(public_key.data()), public_key.size()));
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!key || !ctx) return false;
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

Result<std::string> blake2b512(std::string_view data) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_blake2b512(), nullptr) != 1)
    return fail("cannot hash the download");
  return std::string(reinterpret_cast<const char*>(digest.data()), size);
}

}  // namespace

Result<void> verify_minisign(std::string_view public_key, std::string_view signature, std::string_view data) {
  auto key = read_public_key(public_key);
  if (!key) return fail(key.error());

  std::string text(signature);
  // Text already beginning with the untrusted comment is taken as the file itself, and anything
  // else as base64 of the file.
  if (!signature.starts_with("untrusted comment:")) {
    auto decoded = base64_decode(signature);
    if (!decoded) return fail("invalid signature");
    text = std::move(*decoded);
  }
  auto lines = lines_of(text);
  // Needs the untrusted comment, the signature line, the trusted comment and the global signature,
  // in that order.
  if (lines.size() < 4 || !lines[2].starts_with(kTrustedPrefix)) return fail("invalid signature");
  auto sig = base64_decode(lines[1]);
  auto global = base64_decode(lines[3]);
  if (!sig || sig->size() != 2 + kKeyIdSize + kSignatureSize || !global || global->size() != kSignatureSize)
    return fail("invalid signature");

  std::string_view algorithm = std::string_view(*sig).substr(0, 2);
  std::string_view key_id = std::string_view(*sig).substr(2, kKeyIdSize);
  std::string_view signature_bytes = std::string_view(*sig).substr(2 + kKeyIdSize);
  if (key_id != key->key_id) return fail("the signature was made with another key");

  std::string prehashed;
  std::string_view message = data;
  // "ED" signs the BLAKE2b-512 digest of the data and "Ed" signs the data itself. prehashed owns
  // the digest so message stays valid.
  if (algorithm == "ED") {
    auto digest = blake2b512(data);
    if (!digest) return fail(digest.error());
    prehashed = std::move(*digest);
    message = prehashed;
  } else if (algorithm != "Ed") {
    return fail("unsupported signature algorithm");
  }
  if (!ed25519_verify(key->key, signature_bytes, message)) return fail("signature verification failed");

  // The global signature covers the 64 signature bytes followed by the trusted comment without its
  // prefix, so a changed comment or a swapped signature fails here.
  std::string trusted(signature_bytes);
  trusted += lines[2].substr(kTrustedPrefix.size());
  if (!ed25519_verify(key->key, *global, trusted)) return fail("the trusted comment's signature is invalid");
  return {};
}

}  // namespace tarnwick
