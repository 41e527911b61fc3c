/*
 * Builds game-screen test data: it reads fixtures shared with the core tests, serves the paired
 * match and its timeline on the "europe" route of a FakeService, and generates or serves Data
 * Dragon champion documents.
 */
#include "peers/fake_service_games.hpp"

#include <filesystem>
#include <stdexcept>

#include "fs/files.hpp"
#include "core/json/json.hpp"

namespace tarnwick::test {

namespace bj = boost::json;

std::string core_fixture(const std::string& name) {
  // The core fixtures are reached by going two directories up from TARNWICK_FIXTURES; a read
  // failure throws with the read error as the message.
  auto text = fs::read_file(std::filesystem::path(TARNWICK_FIXTURES) / ".." / ".." / "core" / "tests" / "fixtures" / name);
  if (!text) throw std::runtime_error(text.error());
  return *text;
}

void serve_paired_match(FakeService& service) {
  service.riot("europe", std::string("/lol/match/v5/matches/") + kPairedMatchId, Reply::json(core_fixture("match.json")));
}

void serve_paired_timeline(FakeService& service, Reply reply) {
  service.riot("europe", std::string("/lol/match/v5/matches/") + kPairedMatchId + "/timeline", std::move(reply));
}

// For key "Ahri" with 2 spells this yields spells with ids "AhriS1" and "AhriS2", names "Ahri 1"
// and "Ahri 2" and images "Ahri1.png" and "Ahri2.png", plus a passive "Ahri passive" with image
// "Ahri_P.png"; a count of zero or less gives an empty spell list.
std::string champion_document(const std::string& key, int spells, bool passive) {
  bj::array list;
  for (int i = 1; i <= spells; ++i)
    list.push_back(bj::object{{"id", key + "S" + std::to_string(i)},
                              {"name", key + " " + std::to_string(i)},
                              {"image", bj::object{{"full", key + std::to_string(i) + ".png"}}}});
  bj::object champion{{"id", key}, {"spells", std::move(list)}};
  if (passive)
    champion["passive"] = bj::object{{"name", key + " passive"}, {"image", bj::object{{"full", key + "_P.png"}}}};
  bj::object data;
  data[key] = std::move(champion);
  return json::write(bj::object{{"type", "champion"}, {"data", std::move(data)}});
}

void serve_champion(FakeDataDragon& ddragon, const std::string& version, const std::string& key, Reply reply) {
  // The champion is served as the data file "champion/{key}.json" of the given version.
  ddragon.data_file(version, "champion/" + key + ".json", std::move(reply));
}

}  // namespace tarnwick::test
