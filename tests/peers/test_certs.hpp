#pragma once
// A throw-away PKI made at test time: a root CA and a leaf certificate for
// 127.0.0.1 / localhost / ::1 signed by it. The root's PEM is also written to
// a temporary file for clients that take a CA file; the file goes with the
// object. Make a second TestCertificates for an untrusted root.
#include <filesystem>
#include <string>

namespace tarnwick::test {

class TestCertificates {
 public:
  // Aborts the test run (via a thrown std::runtime_error) if OpenSSL fails.
  explicit TestCertificates(const std::string& root_name = "Tarnwick Test Root");
  ~TestCertificates();
  TestCertificates(TestCertificates&& other) noexcept;
  TestCertificates& operator=(TestCertificates&&) = delete;
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;

  const std::string& root_pem() const { return root_pem_; }
  const std::filesystem::path& root_file() const { return root_file_; }
  // What a server on loopback presents.
  const std::string& leaf_cert_pem() const { return leaf_cert_pem_; }
  const std::string& leaf_key_pem() const { return leaf_key_pem_; }

 private:
  std::string root_pem_;
  std::string leaf_cert_pem_;
  std::string leaf_key_pem_;
  std::filesystem::path root_file_;
};

}  // namespace tarnwick::test
