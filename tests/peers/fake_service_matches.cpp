/*
 * Builds Riot match-v5 test data from the trimmed match fixture: it reads the fixture, rewrites
 * its id, game number and creation time, and registers the result on a FakeService route with an
 * optional delay.
 */
#include "peers/fake_service_matches.hpp"

#include <filesystem>
#include <stdexcept>

#include "fs/files.hpp"
#include "core/json/json.hpp"

namespace tarnwick::test {

std::string riot_fixture(const std::string& name) {
  auto text = fs::read_file(std::filesystem::path(TARNWICK_FIXTURES) / "riot" / name);
  // A read failure throws with the read error as the message, failing the test where the fixture
  // is used.
  if (!text) throw std::runtime_error(text.error());
  return *text;
}

std::string riot_match_document(const std::string& id, std::int64_t created) {
  auto doc = json::read_strict(riot_fixture("match.json")).value();
  doc.at("metadata").as_object()["matchId"] = id;
  auto& info = doc.at("info").as_object();
  const auto underscore = id.find('_');
  // The game number is the text after the first underscore, so "EUW1_7123456789" gives 7123456789;
  // an id without an underscore gives 0.
  info["gameId"] = std::stoll(underscore == std::string::npos ? "0" : id.substr(underscore + 1));
  info["gameCreation"] = created;
  return json::write(doc);
}

void serve_riot_match(FakeService& service, const std::string& route, const std::string& id, std::int64_t created,
                      std::chrono::milliseconds delay) {
  Reply reply = Reply::json(riot_match_document(id, created));
  // The delay holds the answer back, so tests can observe requests still in flight.
  reply.delay = delay;
  service.riot(route, "/lol/match/v5/matches/" + id, std::move(reply));
}

}  // namespace tarnwick::test
