// Champion ability names and icons: the per-version file beside the static
// data, Data Dragon's champion document, and what counts as a key.
#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "fs/files.hpp"
#include "games/champion_spells.hpp"
#include "core/json/describe.hpp"
#include "support/game_fixture.hpp"

namespace tarnwick::champion_spells_test {
namespace {

using test::Reply;
using testing::kGameVersion;

class ChampionSpellsTest : public ::testing::Test {
 protected:
  // Runs load_champion_spells on the fixture's executor against the app's static data, so each
  // call goes through the same cache folder and fake Data Dragon that the assertions inspect.
  Result<ChampionSpells> load(const std::string& key) {
    return g.f.run(load_champion_spells(g.f.state().static_data, key));
  }
  // Counts what the fake Data Dragon recorded for the champion data path of the fixture's game
  // version; the tests use this count to show when a saved file spared a fetch.
  std::size_t champion_requests() const {
    return g.ddragon.count(std::string("/cdn/") + kGameVersion + "/data/en_US/champion/");
  }

  testing::GameFixture g;
};

TEST_F(ChampionSpellsTest, FetchedOnceThenReadFromTheVersionFolder) {
  test::serve_champion(g.ddragon, kGameVersion, "MonkeyKing", Reply::json(test::champion_document("MonkeyKing", 5)));
  auto spells = load("MonkeyKing");
  ASSERT_TRUE(spells) << spells.error();
  // The expected record holds four spells keyed Q, W, E and R in that order, and every icon path
  // is built from the game version.
  const std::string expected =
      R"({"spells":[{"key":"Q","id":"MonkeyKingS1","name":"MonkeyKing 1","icon":"/cdn/14.23.1/img/spell/MonkeyKing1.png"},)"
      R"({"key":"W","id":"MonkeyKingS2","name":"MonkeyKing 2","icon":"/cdn/14.23.1/img/spell/MonkeyKing2.png"},)"
      R"({"key":"E","id":"MonkeyKingS3","name":"MonkeyKing 3","icon":"/cdn/14.23.1/img/spell/MonkeyKing3.png"},)"
      R"({"key":"R","id":"MonkeyKingS4","name":"MonkeyKing 4","icon":"/cdn/14.23.1/img/spell/MonkeyKing4.png"}],)"
      R"("passive_name":"MonkeyKing passive","passive_icon":"/cdn/14.23.1/img/passive/MonkeyKing_P.png"})";
  EXPECT_EQ(json::write_record(*spells), expected);
  // The record is saved as champion/<key>.json beside the static data, byte for byte the same text
  // the record serializes to.
  const auto file = g.static_dir() / "champion" / "MonkeyKing.json";
  EXPECT_EQ(fs::read_file(file).value(), expected);

  // A second load gives an equal result while the count stays at one, so this result came from the
  // saved file.
  EXPECT_EQ(load("MonkeyKing"), spells);
  EXPECT_EQ(champion_requests(), 1u);

  // A file lacking a member is fetched and replaced.
  ASSERT_TRUE(fs::write_file(file, R"({"spells":[],"passive_name":"x"})"));
  // The rejected file cost a second request, and the fresh record has overwritten the damaged
  // text.
  EXPECT_EQ(load("MonkeyKing"), spells);
  EXPECT_EQ(champion_requests(), 2u);
  EXPECT_EQ(fs::read_file(file).value(), expected);
}

TEST_F(ChampionSpellsTest, MissingPiecesStayEmpty) {
  // With only two spells in the document, the record holds just those two. A missing passive
  // leaves the name empty and the icon as the bare passive folder path.
  test::serve_champion(g.ddragon, kGameVersion, "Ahri", Reply::json(test::champion_document("Ahri", 2, false)));
  auto spells = load("Ahri");
  ASSERT_TRUE(spells) << spells.error();
  ASSERT_EQ(spells->spells.size(), 2u);
  EXPECT_EQ(spells->spells[1].key, "W");
  EXPECT_EQ(spells->passive_name, "");
  EXPECT_EQ(spells->passive_icon, "/cdn/14.23.1/img/passive/");
}

TEST_F(ChampionSpellsTest, BadKeysAndDataDragonFailuresWriteNothing) {
  // Every one of these keys is turned away before any request is made: empty, with a space, an
  // apostrophe, a dot, a slash, only dots, or a non-ASCII character.
  for (const char* key : {"", "Monkey King", "Kai'Sa", "Dr.Mundo", "a/b", "..", "Ã"})
    EXPECT_EQ(load(key).error(), "Bad champion id") << key;
  EXPECT_TRUE(g.ddragon.server().requests().empty());

  test::serve_champion(g.ddragon, kGameVersion, "Ahri", Reply::json("{}", 404));
  auto missing = load("Ahri");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().starts_with("Data Dragon: ")) << missing.error();
  // A document for Ahri served at Aatrox's path does not count: the requested key must be present
  // in the reply.
  test::serve_champion(g.ddragon, kGameVersion, "Aatrox", Reply::json(test::champion_document("Ahri", 1)));
  EXPECT_EQ(load("Aatrox").error(), "Data Dragon: champion missing");
  // No failed load, whether from a bad key or from Data Dragon, creates the champion folder.
  EXPECT_FALSE(std::filesystem::exists(g.static_dir() / "champion"));
}

}  // namespace
}  // namespace tarnwick::champion_spells_test
