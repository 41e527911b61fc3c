// One game's damage breakdown through the command: the timeline file in the
// match cache, Riot's timeline through the fake service, the champion spell
// files, and the notes where no breakdown can be given.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_state.hpp"
#include "ddragon/static_data_loader.hpp"
#include "fs/files.hpp"
#include "games/kill_timeline_file.hpp"
#include "core/json/json.hpp"
#include "matches/match_files.hpp"
#include "support/game_fixture.hpp"

namespace tarnwick::game_damage_test {
namespace {

namespace bj = boost::json;
using test::kPairedMatchId;
using test::Reply;
using testing::kGameVersion;

// The player looked up by default in every call to damage().
constexpr const char* kPlayer = "pu-01-d3fd05dcb097488531f1c39483cd7f4e97bc44598cc29cb38365a85fd9b03e1669cf86";

// Each test starts with the paired match stored, champion documents for Aatrox and Ahri served,
// and static data loaded.
class GameDamageTest : public ::testing::Test {
 protected:
  GameDamageTest() {
    g.store_paired_match();
    for (const char* key : {"Aatrox", "Ahri"})
      test::serve_champion(g.ddragon, kGameVersion, key, Reply::json(test::champion_document(key, 4)));
    EXPECT_TRUE(g.f.run(load_static_data(*g.f.state().static_data)));
  }
  // Calls the command with the platform, the player and the paired match id. The platform has to
  // be lowercase; the upper-case "EUW1" is rejected further down.
  Result<std::string> damage(const std::string& puuid = kPlayer, const std::string& platform = "euw1") {
    return g.f.app.call("get_game_damage", bj::object{{"platform", platform}, {"puuid", puuid}, {"matchId", kPairedMatchId}});
  }
  // Throws on an error reply so that a test expecting success fails loudly, and parses the reply
  // strictly.
  bj::value damage_value(const std::string& puuid = kPlayer) {
    auto reply = damage(puuid);
    if (!reply) throw std::runtime_error(reply.error());
    return json::read_strict(*reply).value();
  }
  std::filesystem::path timeline_file() const { return kill_timeline_path(g.data->matches_dir(), kPairedMatchId); }
  // The fixture's timeline with its end and match id changed.
  static std::string riot_timeline(bool ended, const std::string& match_id = kPairedMatchId) {
    // When ended is false, every GAME_END event is removed from every frame.
    auto doc = json::read_strict(test::core_fixture("timeline.json")).value();
    doc.at("metadata").as_object()["matchId"] = match_id;
    if (!ended)
      for (auto& frame : doc.at("info").at("frames").as_array()) {
        bj::array kept;
        for (auto& e : frame.at("events").as_array())
          if (e.at("type") != "GAME_END") kept.push_back(e);
        frame.as_object()["events"] = std::move(kept);
      }
    return json::write(doc);
  }
  // Counts the requests made for champion files of the fixture's game version.
  std::size_t champion_requests() const {
    return g.ddragon.count(std::string("/cdn/") + kGameVersion + "/data/en_US/champion/");
  }

  testing::GameFixture g;
};

// The first view fetches the timeline once and stores exactly the kill-timeline fixture. A repeat
// view gives the same answer without another Riot or champion request.
TEST_F(GameDamageTest, FirstViewAsksOnceAndKeepsTheTimelineThenAsksNothing) {
  test::serve_paired_timeline(g.f.service, Reply::json(riot_timeline(true)));
  auto answer = damage_value();
  EXPECT_EQ(answer.at("elder"), (bj::array{1, 1}));
  EXPECT_TRUE(answer.at("note").is_null());
  const auto& sides = answer.at("damage").as_object();
  EXPECT_TRUE(sides.at("taken").is_object() || sides.at("taken").is_null());
  EXPECT_TRUE(sides.at("dealt").is_object());
  // The spell files reached the breakdown: a row carries a fetched ability icon.
  EXPECT_NE(json::write(answer).find("/cdn/14.23.1/img/spell/"), std::string::npos);

  EXPECT_EQ(g.riot_requests(), 1u);
  EXPECT_EQ(champion_requests(), 2u);  // Aatrox and Ahri; the fixture knows no other champion of the game
  EXPECT_EQ(fs::read_file(timeline_file()).value(), test::core_fixture("timeline_kills.json"));

  EXPECT_EQ(damage_value(), answer);
  EXPECT_EQ(g.riot_requests(), 1u);
  EXPECT_EQ(champion_requests(), 2u);

  // Someone not in the timeline: a note, with the timeline's elder counts.
  EXPECT_EQ(json::write(damage_value("pu-stranger")),
            R"({"damage":null,"elder":[1,1],"note":"This player isn't in the timeline."})");
}

// with_tail cuts the stored file at its last ",\"elder\"" and appends a new tail, replacing the
// elder counts and the version. The file is reused when v is the integer 2, with or without elder
// and with a trailing newline. A v of 1, a missing or fractional v, trailing junk or a cut-short
// file makes the command ask Riot again and rewrite the file as the fixture.
TEST_F(GameDamageTest, TheFileDecidesWhetherRiotIsAsked) {
  test::serve_paired_timeline(g.f.service, Reply::json(riot_timeline(true)));
  const std::string kills = test::core_fixture("timeline_kills.json");
  auto with_tail = [&](const std::string& tail) { return kills.substr(0, kills.rfind(",\"elder\"")) + tail; };
  struct Case {
    const char* what;
    std::string file;
    bool asks;
  };
  const Case cases[] = {
      {"current and ended", kills, false},
      {"current, not ended", with_tail(R"(,"elder":[0,2],"v":2})"), false},
      {"current without elder", with_tail(R"(,"v":2})"), false},
      {"line break after", kills + "\n", false},
      {"version 1", with_tail(R"(,"elder":[1,1],"v":1})"), true},
      {"no version", with_tail(R"(,"elder":[1,1]})"), true},
      {"fractional version", with_tail(R"(,"elder":[1,1],"v":2.0})"), true},
      {"trailing junk", kills + "x", true},
      {"cut short", kills.substr(0, kills.size() / 2), true},
  };
  for (const auto& c : cases) {
    // Recreated for each case because write_file does not create the folder.
    std::filesystem::create_directories(timeline_file().parent_path());
    ASSERT_TRUE(fs::write_file(timeline_file(), c.file));
    const std::size_t before = g.riot_requests();
    auto answer = damage_value();
    EXPECT_EQ(g.riot_requests() - before, c.asks ? 1u : 0u) << c.what;
    if (c.asks) {
      EXPECT_EQ(fs::read_file(timeline_file()).value(), kills) << c.what;
    }
    if (std::string(c.what) == "current without elder") {
      // A reused file without elder counts reads them as zero.
      EXPECT_EQ(answer.at("elder"), (bj::array{0, 0}));
    }
  }
}

// A timeline without GAME_END is answered but never stored, so the second view asks again and
// makes two requests. A timeline whose matchId differs from the one requested is rejected and not
// stored either.
TEST_F(GameDamageTest, UnfinishedOrForeignTimelinesAreNotKept) {
  test::serve_paired_timeline(g.f.service, Reply::json(riot_timeline(false)));
  EXPECT_TRUE(damage_value().at("damage").is_object());
  damage_value();
  EXPECT_EQ(g.riot_requests(), 2u);
  EXPECT_FALSE(std::filesystem::exists(timeline_file()));

  test::serve_paired_timeline(g.f.service, Reply::json(riot_timeline(true, "EUW1_1")));
  EXPECT_EQ(damage().error(), "Could not read timeline data");
  EXPECT_FALSE(std::filesystem::exists(timeline_file()));
}

// A missing timeline gives a note with zero elder counts, a 500 gives an error, and a timeline
// with an empty info cannot be read.
TEST_F(GameDamageTest, NotesAndFailures) {
  EXPECT_EQ(json::write(damage_value()),  // the service has no timeline: 404
            R"({"damage":null,"elder":[0,0],"note":"Riot has no timeline for this game."})");
  test::serve_paired_timeline(g.f.service, Reply::json("{}", 500));
  EXPECT_EQ(damage().error(), "Tarnwick server error 500");
  test::serve_paired_timeline(g.f.service, Reply::json(R"({"metadata":{"matchId":"EUW1_7123456789"},"info":{}})"));
  EXPECT_EQ(damage().error(), "Could not read timeline data");

  const std::size_t before = g.riot_requests();
  // The platform is checked before any request is made, so the request count stays the same.
  EXPECT_EQ(damage(kPlayer, "EUW1").error(), "Unknown platform 'EUW1'");
  EXPECT_EQ(g.riot_requests(), before);

  // ARAM: Mayhem: no timeline is asked for.
  MatchSummary mayhem = read_cached_summary(g.data->matches_dir(), kPairedMatchId).value();
  // Only the queue id changes; that alone makes the command answer with a note and ask Riot
  // nothing.
  mayhem.queueId = 2400;
  ASSERT_TRUE(store_match_summary(g.data->matches_dir(), mayhem));
  EXPECT_EQ(json::write(damage_value()),
            R"({"damage":null,"elder":[0,0],"note":"Riot doesn't publish fight details for ARAM: Mayhem."})");
  EXPECT_EQ(g.riot_requests(), before);
}

}  // namespace
}  // namespace tarnwick::game_damage_test
