#pragma once
// The service's settings-share endpoints behind a FakeService: POST
// "/settings-share" stores a document under a new code, GET lists the links,
// GET "/settings-share/{code}" answers the document (as an object, or as a
// JSON string holding its text), DELETE removes it. All but the GET by code
// need the service's bearer token.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "peers/fake_service.hpp"

namespace tarnwick::test {

class FakeSettingsShare {
 public:
  explicit FakeSettingsShare(FakeService& service, std::string web_host = "tarnwick.test");

  // Stores a document as the upload would; answers its code.
  std::string put(std::string document_text);
  void answer_as_string(bool as_string);
  // The raw body the GET by code answers, whatever is stored.
  void answer_raw(std::string code, std::string body);

  std::vector<std::string> codes() const;
  std::string document(const std::string& code) const;

 private:
  Reply create(const RecordedRequest& request);
  Reply fetch(const RecordedRequest& request);
  Reply remove(const RecordedRequest& request);
  Reply list() const;
  bool authorised(const RecordedRequest& request) const;

  std::string token_;
  std::string web_host_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> documents_;  // code -> text
  std::map<std::string, std::string> raw_;
  bool as_string_ = false;
  int next_ = 0;
};

}  // namespace tarnwick::test
