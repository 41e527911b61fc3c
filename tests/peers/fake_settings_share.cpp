/*
 * Fakes the settings-share endpoints on a FakeService server: create, list, fetch and delete of
 * shared settings documents keyed by generated codes. The routes run on server threads and share
 * the stored documents, raw overrides and the as-string switch with the test's setters under one
 * mutex. Create, list and delete require the service token; fetch answers anyone.
 */
#include "peers/fake_settings_share.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace tarnwick::test {

namespace bj = boost::json;

namespace {

constexpr std::string_view kPrefix = "/settings-share/";

Reply unauthorised() { return Reply::json(R"({"error":"Sign in first"})", 401); }

}  // namespace

// The service's token is copied once here and used for every later authorisation check.
FakeSettingsShare::FakeSettingsShare(FakeService& service, std::string web_host)
    : token_(service.token()), web_host_(std::move(web_host)) {
  auto& server = service.server();
  server.on("POST", "/settings-share", [this](const RecordedRequest& r) { return create(r); });
  server.on("GET", "/settings-share", [this](const RecordedRequest& r) {
    return authorised(r) ? list() : unauthorised();
  });
  // The returned matcher accepts only the given method on a path below "/settings-share/"; the
  // exact path "/settings-share" is left to the two routes above.
  const auto below = [](std::string method) {
    return [method](const RecordedRequest& r) { return r.method == method && r.path().starts_with(kPrefix); };
  };
  server.on(below("GET"), [this](const RecordedRequest& r) { return fetch(r); });
  server.on(below("DELETE"), [this](const RecordedRequest& r) { return remove(r); });
}

bool FakeSettingsShare::authorised(const RecordedRequest& request) const {
  return request.header("Authorization") == "Bearer " + token_;
}

std::string FakeSettingsShare::put(std::string document_text) {
  std::lock_guard lock(mutex_);
  // Ten characters from the code alphabet: "sharelnk" and two letters.
  std::string code = "sharelnk";
  // next_ 0 gives "sharelnkaa", 1 gives "sharelnkab" and 27 gives "sharelnkbb"; after 676 puts the
  // codes repeat, and a repeated code replaces the earlier document.
  code += static_cast<char>('a' + next_ / 26 % 26);
  code += static_cast<char>('a' + next_ % 26);
  ++next_;
  documents_[code] = std::move(document_text);
  return code;
}

void FakeSettingsShare::answer_as_string(bool as_string) {
  std::lock_guard lock(mutex_);
  as_string_ = as_string;
}

void FakeSettingsShare::answer_raw(std::string code, std::string body) {
  std::lock_guard lock(mutex_);
  raw_[std::move(code)] = std::move(body);
}

std::vector<std::string> FakeSettingsShare::codes() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [code, text] : documents_) out.push_back(code);
  return out;
}

std::string FakeSettingsShare::document(const std::string& code) const {
  std::lock_guard lock(mutex_);
  auto found = documents_.find(code);
  return found == documents_.end() ? "" : found->second;
}

Reply FakeSettingsShare::create(const RecordedRequest& request) {
  if (!authorised(request)) return unauthorised();
  bj::error_code ec;
  // The body is only checked to be JSON; the original text, not a reserialised form, is what gets
  // stored.
  bj::parse(request.body, ec);
  if (ec) return Reply::json(R"({"error":"Not a settings document"})", 400);
  const std::string code = put(request.body);
  return Reply::json(bj::serialize(bj::object{{"id", code}, {"url", "https://" + web_host_ + "/s/" + code}}));
}

Reply FakeSettingsShare::list() const {
  std::lock_guard lock(mutex_);
  bj::array links;
  for (const auto& [code, text] : documents_)
    links.push_back(bj::object{{"id", code}, {"url", "https://" + web_host_ + "/s/" + code},
                               {"expiresAt", "2027-01-01T00:00:00Z"}});
  return Reply::json(bj::serialize(bj::object{{"links", std::move(links)}}));
}

Reply FakeSettingsShare::fetch(const RecordedRequest& request) {
  // The code is everything after the prefix in the path, so a path with more segments yields a
  // code that is never found.
  const std::string code(request.path().substr(kPrefix.size()));
  std::lock_guard lock(mutex_);
  // A raw answer registered for a code wins over a stored document and is sent as given.
  if (auto raw = raw_.find(code); raw != raw_.end()) return Reply::json(raw->second);
  auto found = documents_.find(code);
  if (found == documents_.end()) return Reply::json(R"({"error":"This link has expired."})", 404);
  // In as-string mode the stored text is sent as one JSON string literal instead of the document
  // itself.
  return Reply::json(as_string_ ? bj::serialize(bj::string(found->second)) : found->second);
}

Reply FakeSettingsShare::remove(const RecordedRequest& request) {
  if (!authorised(request)) return unauthorised();
  const std::string code(request.path().substr(kPrefix.size()));
  std::lock_guard lock(mutex_);
  // Only stored documents are removed; a raw answer for the same code stays registered.
  if (documents_.erase(code) == 0) return Reply::json(R"({"error":"Unknown link."})", 404);
  return Reply::json(R"({"ok":true})");
}

}  // namespace tarnwick::test
