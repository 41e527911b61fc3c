/*
 * Generates a two-level P-256 PKI in memory with OpenSSL: make_cert builds a self-signed root,
 * then a leaf signed by the root's key, and both are exported as PEM text. The constructor writes
 * the root PEM to a uniquely named temporary file, which the destructor removes; a moved-from
 * object holds an empty path and removes nothing. Every OpenSSL failure throws a runtime_error
 * carrying the library's earliest queued error text.
 */
#include "peers/test_certs.hpp"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::test {

namespace {

// Turns an OpenSSL free function into a unique_ptr deleter, so each handle below is released on
// return and on throw alike.
template <auto Free>
struct Deleter {
  template <class T>
  void operator()(T* p) const noexcept {
    Free(p);
  }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;

[[noreturn]] void openssl_failed(const char* what) {
  char text[256];
  // Takes the earliest queued error; its text is cut to 255 characters plus the terminator.
  ERR_error_string_n(ERR_get_error(), text, sizeof text);
  throw std::runtime_error(std::string("test certificates: ") + what + ": " + text);
}

void require(bool ok, const char* what) {
  if (!ok) openssl_failed(what);
}

KeyPtr make_key() {
  KeyPtr key(EVP_EC_gen("P-256"));
  require(key != nullptr, "EC key");
  return key;
}

void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The issuer certificate supplies the authority key identifier; for the root, the certificate is
  // its own issuer.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  ExtPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
  require(ext != nullptr, "extension");
  require(X509_add_ext(cert, ext.get(), -1) == 1, "add extension");
}

// issuer == nullptr: self-signed.
CertPtr make_cert(const std::string& common_name, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuer_key) {
  CertPtr cert(X509_new());
  require(cert != nullptr, "X509_new");
  X509* c = cert.get();
  // Version value 2 means X.509 v3, which the extensions below need.
  require(X509_set_version(c, 2) == 1, "version");

  // A random 128-bit serial; its top bit is cleared next.
  unsigned char serial[16];
  require(RAND_bytes(serial, sizeof serial) == 1, "serial");
  serial[0] &= 0x7f;  // positive
  std::unique_ptr<BIGNUM, Deleter<BN_free>> bn(BN_bin2bn(serial, sizeof serial, nullptr));
  require(bn && BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(c)), "serial");

  // Valid from one hour before now until two days (172800 seconds) after.
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 2 * 24 * 3600);
  X509_NAME* name = X509_get_subject_name(c);
  require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1, 0) == 1,
          "subject");
  // A self-signed certificate names its own subject as issuer.
  require(X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name) == 1, "issuer");
  require(X509_set_pubkey(c, key) == 1, "public key");

  X509* authority = issuer ? issuer : c;
  add_extension(c, authority, NID_subject_key_identifier, "hash");
  // keyid:always reads the authority's subject key identifier, so for the root it must follow the
  // extension added just above.
  add_extension(c, authority, NID_authority_key_identifier, "keyid:always");
  if (!issuer) {
    add_extension(c, authority, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(c, authority, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    add_extension(c, authority, NID_basic_constraints, "critical,CA:FALSE");
    add_extension(c, authority, NID_key_usage, "critical,digitalSignature");
    add_extension(c, authority, NID_ext_key_usage, "serverAuth");
    add_extension(c, authority, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost,IP:::1");
  }
  // Signed by the issuer's key, or by the certificate's own key when self-signed (the root passes
  // nullptr for both).
  require(X509_sign(c, issuer_key ? issuer_key : key, EVP_sha256()) > 0, "sign");
  return cert;
}

std::string bio_text(BIO* bio) {
  char* data = nullptr;
  // A memory BIO's data is not terminated, so the returned length sets the string's size.
  long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(size));
}

std::string cert_pem(X509* cert) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  require(bio && PEM_write_bio_X509(bio.get(), cert) == 1, "write certificate");
  return bio_text(bio.get());
}

std::string key_pem(EVP_PKEY* key) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  // The key is written without a cipher or passphrase.
  require(bio && PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "write key");
  return bio_text(bio.get());
}

std::filesystem::path write_temp_pem(const std::string& pem) {
  // Six Xs for mkstemps to replace, then the 4-character ".pem" suffix it must keep.
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-test-root-XXXXXX.pem").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemps rewrites the Xs in the buffer in place and creates the file exclusively; the buffer
  // then holds the path returned below.
  int fd = mkstemps(name.data(), 4);
  if (fd < 0) throw std::runtime_error("test certificates: cannot create a temporary file");
  // A short write counts as a failure.
  bool ok = ::write(fd, pem.data(), pem.size()) == static_cast<ssize_t>(pem.size());
  ::close(fd);
  if (!ok) throw std::runtime_error("test certificates: cannot write the root file");
  return std::filesystem::path(name.data());
}

}  // namespace

TestCertificates::TestCertificates(const std::string& root_name) {
  KeyPtr root_key = make_key();
  CertPtr root = make_cert(root_name, root_key.get(), nullptr, nullptr);
  KeyPtr leaf_key = make_key();
  CertPtr leaf = make_cert("127.0.0.1", leaf_key.get(), root.get(), root_key.get());
  root_pem_ = cert_pem(root.get());
  leaf_cert_pem_ = cert_pem(leaf.get());
  leaf_key_pem_ = key_pem(leaf_key.get());
  // The file is written last, after every OpenSSL step has succeeded.
  root_file_ = write_temp_pem(root_pem_);
}

TestCertificates::TestCertificates(TestCertificates&& other) noexcept
    : root_pem_(std::move(other.root_pem_)),
      leaf_cert_pem_(std::move(other.leaf_cert_pem_)),
      leaf_key_pem_(std::move(other.leaf_key_pem_)),
      root_file_(std::exchange(other.root_file_, {})) {}

TestCertificates::~TestCertificates() {
  if (!root_file_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(root_file_, ignored);
  }
}

}  // namespace tarnwick::test
