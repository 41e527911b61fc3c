#include "peers/fake_league_client.hpp"

#include <boost/beast/core/detail/base64.hpp>

#include <fstream>

namespace tarnwick::test {

namespace {

std::string base64(std::string_view bytes) {
  namespace b64 = boost::beast::detail::base64;
  std::string out(b64::encoded_size(bytes.size()), '\0');
  out.resize(b64::encode(out.data(), bytes.data(), bytes.size()));
  return out;
}

}  // namespace

FakeLeagueClient::FakeLeagueClient(const TestCertificates& certs, std::string password)
    : server_(certs), password_(std::move(password)) {
  server_.accept_websockets("/");
}

std::string FakeLeagueClient::authorization() const { return "Basic " + base64("riot:" + password_); }

std::string FakeLeagueClient::lockfile_text() const {
  return "LeagueClient:4242:" + std::to_string(port()) + ":" + password_ + ":https";
}

void FakeLeagueClient::write_lockfile(const std::filesystem::path& install_dir) const {
  std::ofstream(install_dir / "lockfile", std::ios::binary | std::ios::trunc) << lockfile_text();
}

void FakeLeagueClient::on(std::string method, std::string path, Reply reply) {
  on(std::move(method), std::move(path), [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void FakeLeagueClient::on(std::string method, std::string path, Responder responder) {
  on([method = std::move(method), path = std::move(path)](
         const RecordedRequest& r) { return r.method == method && r.path() == path; },
     std::move(responder));
}

void FakeLeagueClient::on(RequestMatcher matcher, Responder responder) {
  server_.on(std::move(matcher),
             [expected = authorization(), responder = std::move(responder)](const RecordedRequest& request) {
               if (request.header("Authorization") != expected)
                 return Reply::json(R"({"httpStatus":401,"message":"Unauthorized"})", 401);
               return responder(request);
             });
}

void FakeLeagueClient::json(std::string method, std::string path, std::string body, unsigned status) {
  on(std::move(method), std::move(path), Reply::json(std::move(body), status));
}

std::vector<RecordedRequest> FakeLeagueClient::rest_requests() const {
  std::vector<RecordedRequest> out;
  for (auto& request : server_.requests())
    if (!request.header("Upgrade")) out.push_back(std::move(request));
  return out;
}

std::shared_ptr<PeerWebSocket> FakeLeagueClient::wait_for_session(std::chrono::milliseconds timeout) {
  return server_.wait_for_websocket(timeout);
}

std::string FakeLeagueClient::event(std::string_view topic, std::string_view type, std::string_view uri,
                                    std::string_view data_json) {
  std::string frame = "[8,\"";
  frame += topic;
  frame += "\",{\"data\":";
  frame += data_json;
  frame += ",\"eventType\":\"";
  frame += type;
  frame += "\",\"uri\":\"";
  frame += uri;
  frame += "\"}]";
  return frame;
}

}  // namespace tarnwick::test
