/*
 * Builds the fake and faulty client peers on PeerServer. FakeLeagueClient wraps every registered
 * responder in a check of the Basic Authorization header derived from its password, so a wrong or
 * missing header gets 401 before any scripted responder or state is reached. Its lockfile text
 * carries the same port and password, which lets whatever reads the written lockfile authenticate.
 * FaultyLeagueClient answers every REST request with a cut-off reply, sets the server's WebSocket
 * faults, and counts REST answers from the recorded requests.
 */
#include "peers/fake_league_client.hpp"

#include <boost/beast/core/detail/base64.hpp>

#include <fstream>

namespace tarnwick::test {

namespace {

std::string base64(std::string_view bytes) {
  namespace b64 = boost::beast::detail::base64;
  // Sizes the buffer for the largest encoded length, then trims it to the length encode reports
  // having written.
  std::string out(b64::encoded_size(bytes.size()), '\0');
  out.resize(b64::encode(out.data(), bytes.data(), bytes.size()));
  return out;
}

}  // namespace

FakeLeagueClient::FakeLeagueClient(const TestCertificates& certs, std::string password)
    : password_(std::move(password)), server_(certs) {
  server_.accept_websockets("/");
}

std::string FakeLeagueClient::authorization() const { return "Basic " + base64("riot:" + password_); }

std::string FakeLeagueClient::lockfile_text() const {
  return "LeagueClient:4242:" + std::to_string(port()) + ":" + password_ + ":https";
}

void FakeLeagueClient::write_lockfile(const std::filesystem::path& install_dir) const {
  // Opens with trunc, so any lockfile from an earlier run is overwritten and no stale port or
  // password remains.
  std::ofstream(install_dir / "lockfile", std::ios::binary | std::ios::trunc) << lockfile_text();
}

void FakeLeagueClient::on(std::string method, std::string path, Reply reply) {
  on(method_and_path(std::move(method), std::move(path)), always(std::move(reply)));
}

void FakeLeagueClient::on(std::string method, std::string path, Responder responder) {
  on(method_and_path(std::move(method), std::move(path)), std::move(responder));
}

void FakeLeagueClient::on(RequestMatcher matcher, Responder responder) {
  server_.on(std::move(matcher),
             [expected = authorization(), responder = std::move(responder)](const RecordedRequest& request) {
               if (request.header("Authorization") != expected)
                 return Reply::json(R"({"httpStatus":401,"message":"Unauthorized"})", 401);
               // Runs only after the header matched, so unauthenticated requests never reach the
               // fake state behind the responder.
               return responder(request);
             });
}

void FakeLeagueClient::json(std::string method, std::string path, std::string body, unsigned status) {
  on(std::move(method), std::move(path), Reply::json(std::move(body), status));
}

std::vector<RecordedRequest> FakeLeagueClient::rest_requests() const {
  std::vector<RecordedRequest> out;
  // Requests carrying an Upgrade header are WebSocket handshakes, so they are left out of the REST
  // list.
  for (auto& request : server_.requests())
    if (!request.header("Upgrade")) out.push_back(std::move(request));
  return out;
}

std::shared_ptr<PeerWebSocket> FakeLeagueClient::wait_for_session(std::chrono::milliseconds timeout) {
  return server_.wait_for_websocket(timeout);
}

std::string FakeLeagueClient::event(std::string_view topic, std::string_view type, std::string_view uri,
                                    std::string_view data_json) {
  // Topic, type and uri are copied without escaping, and data_json is inserted raw, so it must be
  // valid JSON. For example, event("T","Update","/x","1") gives
  // [8,"T",{"data":1,"eventType":"Update","uri":"/x"}].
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

constexpr const char* kFaultyPassword = "f4ulty";

FaultyLeagueClient::FaultyLeagueClient(const TestCertificates& certs, int refuse_upgrades) : server_(certs) {
  // Every REST answer promises a longer body than it sends, then hangs up.
  Reply cut = Reply::json(R"({"id":12,"name":"an answer cut off halfway"})");
  cut.cut_off = true;
  // The matcher accepts every request, so every REST path gets the same cut reply.
  server_.on([](const RecordedRequest&) { return true; }, always(cut));
  server_.accept_websockets("/");
  // The event socket reads the three subscriptions, then falls silent.
  server_.set_websocket_faults({.refuse_upgrades = refuse_upgrades, .fall_silent_after = 3});
}

std::string FaultyLeagueClient::lockfile_text() const {
  return "LeagueClient:4243:" + std::to_string(port()) + ":" + kFaultyPassword + ":https";
}

void FaultyLeagueClient::write_lockfile(const std::filesystem::path& install_dir) const {
  std::ofstream(install_dir / "lockfile", std::ios::binary | std::ios::trunc) << lockfile_text();
}

int FaultyLeagueClient::rest_answers() const {
  int answers = 0;
  // Counts every recorded request without an Upgrade header, leaving out both refused and accepted
  // handshakes.
  for (const auto& request : server_.requests()) answers += request.header("Upgrade") ? 0 : 1;
  return answers;
}

}  // namespace tarnwick::test
