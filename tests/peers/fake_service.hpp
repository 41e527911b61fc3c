#pragma once
// A fake of the Tarnwick service server on 127.0.0.1: the Riot pass-through
// "/riot/{platform}{path}" answering fixture documents (only to the expected
// bearer token, as the real server does), "/health", the update manifest
// "/updates/latest.json", downloads, and any other endpoint a test adds.
// Every request is recorded by the underlying PeerServer.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "peers/peer_server.hpp"

namespace tarnwick::test {

class FakeService {
 public:
  explicit FakeService(std::string token = "test-session-token");
  FakeService(const TestCertificates& certs, std::string token = "test-session-token");

  PeerServer& server() { return server_; }
  std::string base_url() const { return server_.base_url(); }
  const std::string& token() const { return token_; }

  // Answers GET /riot/{platform}{path} (query included) with `reply`; the
  // newest registration for a target wins. Unknown targets answer 404.
  void riot(const std::string& platform, const std::string& path, Reply reply);
  void riot(const std::string& platform, const std::string& path, Responder responder);
  // The account service's answer for a Riot ID on a regional route; the
  // name and tag are percent-encoded here as a client must send them.
  void account(const std::string& route, const std::string& game_name, const std::string& tag_line,
               const std::string& puuid);

  void manifest(std::string json) { server_.on("GET", "/updates/latest.json", Reply::json(std::move(json))); }
  void download(const std::string& path, std::string bytes);

  // Requests whose target starts with `prefix`.
  std::vector<RecordedRequest> requests_to(const std::string& prefix) const;

 private:
  void install_routes();
  Reply answer_riot(const RecordedRequest& request);

  std::string token_;
  std::mutex mutex_;
  std::map<std::string, Responder> riot_;  // by target below "/riot/"
  // Last, so it goes first: its threads answer from the members above.
  PeerServer server_;
};

// Percent-encodes like a client puts one path segment.
std::string encode_segment(const std::string& text);

}  // namespace tarnwick::test
