/*
 * Registers canned GET replies on the PeerServer that each fake owns, and counts recorded requests
 * by path prefix. Data files are read from the fixture directory named by TARNWICK_FIXTURES, and
 * image replies get a Content-Type chosen from the path's suffix.
 */
#include "peers/fake_ddragon.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarnwick::test {

namespace {

// Counts every recorded request whose path starts with prefix; an empty prefix counts them all.
std::size_t count_with_prefix(const PeerServer& server, std::string_view prefix) {
  std::size_t n = 0;
  for (const auto& request : server.requests())
    if (request.path().starts_with(prefix)) ++n;
  return n;
}

Reply image_reply(const std::string& path, std::string bytes) {
  // Only a '.jpg' suffix gives image/jpeg; any other path, '.jpeg' included, is labelled
  // image/png.
  const bool jpeg = path.ends_with(".jpg");
  return Reply{200, {{"Content-Type", jpeg ? "image/jpeg" : "image/png"}}, std::move(bytes)};
}

}  // namespace

std::string ddragon_fixture(const std::string& name) {
  std::ifstream in(std::string(TARNWICK_FIXTURES) + "/ddragon/" + name, std::ios::binary);
  // A missing or unreadable fixture throws rather than serving an empty body.
  if (!in) throw std::runtime_error("missing fixture ddragon/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

void FakeDataDragon::versions(std::string body, unsigned status) {
  server_.on("GET", "/api/versions.json", Reply::json(std::move(body), status));
}

void FakeDataDragon::data_files(const std::string& version) {
  // The same four fixture files answer for any version string, since only the URL path includes
  // the version.
  for (const char* file : {"champion.json", "item.json", "summoner.json", "runesReforged.json"})
    data_file(version, file, Reply::json(ddragon_fixture(file)));
}

void FakeDataDragon::data_file(const std::string& version, const std::string& file, Reply reply) {
  server_.on("GET", "/cdn/" + version + "/data/en_US/" + file, std::move(reply));
}

void FakeDataDragon::image(const std::string& path, std::string bytes) {
  server_.on("GET", path, image_reply(path, std::move(bytes)));
}

// Counts the Data Dragon fake's own recorded requests, so requests to the CommunityDragon fake are
// never included.
std::size_t FakeDataDragon::count(std::string_view prefix) const { return count_with_prefix(server_, prefix); }

void FakeCommunityDragon::emblem(const std::string& tier, std::string png) {
  std::string path = std::string(emblem_folder) + "/emblem-" + tier + ".png";
  server_.on("GET", path, image_reply(path, std::move(png)));
}

void FakeCommunityDragon::game_data(const std::string& rest, Reply reply) {
  server_.on("GET", std::string(game_data_folder) + "/" + rest, std::move(reply));
}

std::size_t FakeCommunityDragon::count(std::string_view prefix) const { return count_with_prefix(server_, prefix); }

}  // namespace tarnwick::test
