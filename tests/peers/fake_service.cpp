/*
 * Runs a fake of the service server for tests: it registers "/health" and a catch-all "/riot/"
 * route on a PeerServer, and answers Riot pass-through requests from a table of responders keyed
 * by platform plus path. Tests fill that table through riot() and account(), add downloads or
 * other routes directly, and read back recorded requests by prefix. The table is guarded by a
 * mutex because the server's threads read it while the test thread writes it.
 */
#include "peers/fake_service.hpp"

namespace tarnwick::test {

// Keeps unreserved characters as they are and writes every other byte as "%" plus two uppercase
// hex digits; for example "Ann Smith" becomes "Ann%20Smith", and each byte of a multi-byte UTF-8
// character is encoded on its own.
std::string encode_segment(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // Iterating as unsigned char keeps c >> 4 and c & 0xf in 0..15, so both index kHex within
      // bounds.
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

// Routes are installed in the body, after every member including server_ has been constructed.
FakeService::FakeService(std::string token) : token_(std::move(token)) { install_routes(); }

FakeService::FakeService(const TestCertificates& certs, std::string token) : token_(std::move(token)), server_(certs) {
  install_routes();
}

void FakeService::install_routes() {
  server_.on("GET", "/health", Reply::json(R"({"ok":true})"));
  // This matcher checks only the target prefix, so a request with any method under "/riot/"
  // reaches answer_riot.
  server_.on([](const RecordedRequest& r) { return r.target.starts_with("/riot/"); },
             [this](const RecordedRequest& r) { return answer_riot(r); });
}

Reply FakeService::answer_riot(const RecordedRequest& request) {
  // The token is checked before the lookup, so a request with a wrong or missing bearer gets 401
  // even for a target that has no responder.
  if (request.header("Authorization") != "Bearer " + token_) return Reply::json(R"({"error":"unauthorized"})", 401);
  Responder responder;
  {
    std::lock_guard lock(mutex_);
    // Dropping the six characters of "/riot/" turns "/riot/euw1/lol/x" into "euw1/lol/x", the same
    // key riot() stores as platform + path; the query stays part of the key and must match
    // exactly.
    auto it = riot_.find(request.target.substr(6));
    if (it != riot_.end()) responder = it->second;
  }
  if (!responder) return Reply::json(R"({"status":{"message":"Data not found","status_code":404}})", 404);
  // The responder is copied under the lock and called after it is released, so a responder that
  // itself calls riot() does not block on the non-recursive mutex.
  return responder(request);
}

void FakeService::riot(const std::string& platform, const std::string& path, Reply reply) {
  riot(platform, path, always(std::move(reply)));
}

void FakeService::riot(const std::string& platform, const std::string& path, Responder responder) {
  std::lock_guard lock(mutex_);
  // Assigning by key makes a later registration for the same target replace the earlier one.
  riot_[platform + path] = std::move(responder);
}

void FakeService::account(const std::string& route, const std::string& game_name, const std::string& tag_line,
                          const std::string& puuid) {
  // The Riot ID is sent percent-encoded in the path while the body carries it verbatim.
  std::string body = R"({"puuid":")" + puuid + R"(","gameName":")" + game_name + R"(","tagLine":")" + tag_line + "\"}";
  riot(route, "/riot/account/v1/accounts/by-riot-id/" + encode_segment(game_name) + "/" + encode_segment(tag_line),
       Reply::json(std::move(body)));
}

void FakeService::download(const std::string& path, std::string bytes) {
  server_.on("GET", path, Reply{200, {{"Content-Type", "application/octet-stream"}}, std::move(bytes)});
}

std::vector<RecordedRequest> FakeService::requests_to(const std::string& prefix) const {
  std::vector<RecordedRequest> out;
  // Only requests whose target begins with prefix are kept, with their recorded order preserved.
  for (auto& request : server_.requests())
    if (request.target.starts_with(prefix)) out.push_back(std::move(request));
  return out;
}

}  // namespace tarnwick::test
