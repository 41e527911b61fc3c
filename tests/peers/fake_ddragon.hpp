#pragma once
// Fakes of Data Dragon and CommunityDragon on 127.0.0.1. Data Dragon answers
// its version list, the four data files of a version (from
// tests/fixtures/ddragon/) and image files a test adds; CommunityDragon
// answers ranked emblems and augment icons a test adds. Every request is
// recorded by the underlying PeerServer; anything unknown answers 404.
#include <cstddef>
#include <string>
#include <string_view>

#include "peers/peer_server.hpp"

namespace tarnwick::test {

// The text of a fixture under tests/fixtures/ddragon/.
std::string ddragon_fixture(const std::string& name);

class FakeDataDragon {
 public:
  PeerServer& server() { return server_; }
  std::string base_url() const { return server_.base_url(); }

  // GET /api/versions.json answers `body` (any text, JSON or not).
  void versions(std::string body, unsigned status = 200);
  // GET /cdn/{version}/data/en_US/{champion,item,summoner,runesReforged}.json.
  void data_files(const std::string& version);
  // One of the four files answers `reply` instead.
  void data_file(const std::string& version, const std::string& file, Reply reply);
  // GET `path` answers the bytes as an image of the path's suffix.
  void image(const std::string& path, std::string bytes);

  // Recorded requests whose path starts with `prefix`.
  std::size_t count(std::string_view prefix) const;

 private:
  PeerServer server_;
};

class FakeCommunityDragon {
 public:
  PeerServer& server() { return server_; }
  std::string base_url() const { return server_.base_url(); }

  static constexpr std::string_view emblem_folder =
      "/latest/plugins/rcp-fe-lol-static-assets/global/default/images/ranked-emblem";
  static constexpr std::string_view game_data_folder = "/latest/plugins/rcp-be-lol-game-data/global/default";

  // GET {emblem folder}/emblem-{tier}.png.
  void emblem(const std::string& tier, std::string png);
  // GET {game-data folder}/{rest}.
  void game_data(const std::string& rest, Reply reply);

  std::size_t count(std::string_view prefix) const;

 private:
  PeerServer server_;
};

}  // namespace tarnwick::test
