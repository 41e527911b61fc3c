// One game's detail through the command: the match record's road (cache,
// Riot, the League client for the own player), the index and the augments,
// against the fake service, Data Dragon and CommunityDragon.
#include <gtest/gtest.h>

#include <filesystem>

#include "fs/files.hpp"
#include "games/game_summary.hpp"
#include "core/json/json.hpp"
#include "matches/match_codec.hpp"
#include "matches/match_files.hpp"
#include "support/game_fixture.hpp"

namespace tarnwick::game_detail_test {
namespace {

namespace bj = boost::json;
using test::kPairedMatchId;
using test::Reply;

constexpr const char* kPlayer = "pu-01-d3fd05dcb097488531f1c39483cd7f4e97bc44598cc29cb38365a85fd9b03e1669cf86";
constexpr const char* kAugmentPath = "v1/cherry-augments.json";

// Builds the get_game arguments with the paired match and kPlayer as defaults, so each call below
// changes only the id or the player it is about.
bj::object game_args(const std::string& match_id = kPairedMatchId, const std::string& puuid = kPlayer) {
  return {{"platform", "euw1"}, {"puuid", puuid}, {"matchId", match_id}};
}

class GameDetailTest : public ::testing::Test {
 protected:
  // The paired match with augments on two players, stored in the match cache.
  void store_arena_like_match() {
    MatchSummary record = g.store_paired_match();
    // Participant 0 carries augment 1 twice and participant 5 carries 99, which no served table
    // has. The answer lists each id once and only ids the table names, so ids 1 and 2 come back
    // while 99 does not.
    record.participants[0].augments = {1, 2, 1};
    record.participants[5].augments = {2, 99};
    ASSERT_TRUE(store_match_summary(g.data->matches_dir(), record));
  }
  void serve_augments(Reply reply) { g.cdragon.game_data(kAugmentPath, std::move(reply)); }
  // Counts the requests to CommunityDragon's game-data folder, which here are the augment list
  // fetches.
  std::size_t augment_requests() const { return g.cdragon.count(test::FakeCommunityDragon::game_data_folder); }
  std::filesystem::path augment_file() const { return g.static_dir() / "augments.json"; }

  testing::GameFixture g;
};

// A stored full record is the whole answer: the summary round-trips through the codec, and no Riot
// or Data Dragon request is made.
TEST_F(GameDetailTest, CurrentCachedRecordAnswersWithoutAnyRequest) {
  const MatchSummary record = g.store_paired_match();
  auto view = g.call("get_game", game_args());
  EXPECT_EQ(view.at("summary"), json::read_strict(encode_match_summary(record)).value());
  // This record carries no augments, so the augment map is empty and no static data is fetched for
  // it.
  EXPECT_EQ(json::write(view.as_object().at("augments")), "{}");
  const auto& vexa = view.at("gameVexa").as_object();
  std::vector<std::string> keys;
  // The member order of gameVexa is part of the answer, so the keys are collected in iteration
  // order rather than looked up.
  for (const auto& m : vexa) keys.emplace_back(m.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"vexa", "note", "versus", "opponentChampion", "selfVexa", "selfBaseline",
                                            "selfGames"}));
  EXPECT_TRUE(vexa.at("vexa").is_object());
  EXPECT_EQ(vexa.at("versus"), "lane");
  EXPECT_EQ(g.riot_requests(), 0u);
  EXPECT_TRUE(g.ddragon.server().requests().empty());  // no augments: no static data

  // A player not in the game still gets an index object, with the reason.
  auto stranger = g.call("get_game", game_args(kPairedMatchId, "pu-stranger"));
  EXPECT_EQ(json::write(stranger.at("gameVexa")),
            R"({"vexa":null,"note":"This player isn't in this game.","versus":"","opponentChampion":null,)"
            R"("selfVexa":null,"selfBaseline":"","selfGames":0})");
}

// A record fetched from Riot is answered and written to the match cache. A record whose id differs
// from the one asked for is refused, and nothing is stored for it.
TEST_F(GameDetailTest, RiotRecordIsStoredAndWrongDocumentsOrIdsAreRefused) {
  test::serve_paired_match(g.f.service);
  auto view = g.call("get_game", game_args());
  EXPECT_EQ(view.at("summary").at("id"), kPairedMatchId);
  EXPECT_TRUE(read_cached_summary(g.data->matches_dir(), kPairedMatchId));

  // Riot's answer about another match is neither answered nor stored.
  g.f.service.riot("europe", "/lol/match/v5/matches/EUW1_1", Reply::json(test::core_fixture("match.json")));
  EXPECT_EQ(g.f.app.call("get_game", game_args("EUW1_1")).error(), "Could not read match data");
  EXPECT_FALSE(std::filesystem::exists(g.data->matches_dir() / "EUW1_1.json"));

  // Of the next four calls, only the 404 reaches Riot. The bad id and the upper-case platform are
  // refused before any request, so the count rises by exactly one.
  const std::size_t before = g.riot_requests();
  EXPECT_EQ(g.f.app.call("get_game", game_args("EUW1/1")).error(), "Invalid id");
  bj::object upper = game_args();
  upper["platform"] = "EUW1";
  EXPECT_EQ(g.f.app.call("get_game", upper).error(), "Unknown platform 'EUW1'");
  EXPECT_EQ(g.f.app.call("get_game", game_args("EUW1_404")).error(), "NOT_FOUND");  // another player's game
  EXPECT_EQ(g.riot_requests(), before + 1);
}

// A stored record with full=false makes the command ask Riot once. Riot's 404 leaves the partial
// record as the answer.
TEST_F(GameDetailTest, PartialRecordAsksRiotAndStandsInForItsFailure) {
  MatchSummary record = g.store_paired_match();
  record.full = false;
  ASSERT_TRUE(store_match_summary(g.data->matches_dir(), record));
  auto view = g.call("get_game", game_args());  // Riot answers 404 for it
  EXPECT_EQ(view.at("summary").at("full"), false);
  EXPECT_EQ(g.riot_requests(), 1u);
}

TEST_F(GameDetailTest, AugmentsOfTheGameOnlyOnceEachAndTheTableKeptOnDisk) {
  store_arena_like_match();
  serve_augments(Reply::json(R"([{"id":1,"nameTRA":"Tap Dancer","augmentSmallIconPath":"/lol-game-data/assets/ASSETS/UX/Cherry/Tap.png"},
                               {"id":2,"nameTRA":7},{"id":3,"nameTRA":"Unused"},{"id":4}])"));
  // The numeric name 7 is answered as the text "7", a missing icon path gives "", and the icon
  // path is lowercased and moved under /cdragon/. Ids 3 and 4 are absent because the game does not
  // use them.
  auto view = g.call("get_game", game_args());
  EXPECT_EQ(json::write(view.at("augments")),
            R"({"1":{"name":"Tap Dancer","icon":"/cdragon/assets/ux/cherry/tap.png"},"2":{"name":"7","icon":""}})");
  // The table on disk holds three of the four served entries, not just the game's two, so another
  // game can use it without a new fetch.
  auto stored = json::read_strict(fs::read_file(augment_file()).value()).value();
  EXPECT_EQ(stored.as_object().size(), 3u);

  // A second call reads the table from disk, so the fetch count stays at one.
  g.call("get_game", game_args());
  EXPECT_EQ(augment_requests(), 1u);

  // A damaged table is fetched and written anew.
  ASSERT_TRUE(fs::write_file(augment_file(), R"({"1":{"name":"Tap Dancer"}})"));
  EXPECT_EQ(json::write(g.call("get_game", game_args()).at("augments")), json::write(view.at("augments")));
  EXPECT_EQ(augment_requests(), 2u);
  EXPECT_EQ(json::read_strict(fs::read_file(augment_file()).value()).value(), stored);
}

// A 404 for the augment list answers with no names and writes no file, so every later call fetches
// again.
TEST_F(GameDetailTest, AugmentListFailuresLeaveTheAnswerWithoutNames) {
  store_arena_like_match();
  serve_augments(Reply::json("{}", 404));
  EXPECT_EQ(json::write(g.call("get_game", game_args()).at("augments")), "{}");
  EXPECT_FALSE(std::filesystem::exists(augment_file()));
  g.call("get_game", game_args());
  EXPECT_EQ(augment_requests(), 2u);  // nothing kept: asked again

  // An empty list, or a document that is no list, answers its own call only:
  // no empty table hides the augments for the rest of the version.
  std::size_t asked = augment_requests();
  // An empty array and an object that holds a list both give an empty answer without a file, and
  // each of them costs one fetch.
  for (const char* empty : {"[]", R"({"augments":[]})"}) {
    serve_augments(Reply::json(empty));
    EXPECT_EQ(json::write(g.call("get_game", game_args()).at("augments")), "{}") << empty;
    EXPECT_FALSE(std::filesystem::exists(augment_file())) << empty;
    EXPECT_EQ(augment_requests(), ++asked) << empty;
  }
  // An empty table a file holds counts as absent.
  ASSERT_TRUE(fs::write_file(augment_file(), "{}"));
  serve_augments(Reply::json(R"([{"id":1,"nameTRA":"Tap Dancer"}])"));
  EXPECT_EQ(json::write(g.call("get_game", game_args()).at("augments")), R"({"1":{"name":"Tap Dancer","icon":""}})");
  EXPECT_EQ(augment_requests(), ++asked);
  EXPECT_EQ(fs::read_file(augment_file()).value(), R"({"1":{"name":"Tap Dancer","icon":""}})");
}

// With the Data Dragon version list failing, no version is known. CommunityDragon is never asked,
// and the game is still answered with an empty augment map.
TEST(GameDetail, WithoutStaticDataTheGameStillAnswers) {
  testing::GameFixture g;
  g.ddragon.versions("[]", 500);
  MatchSummary record = g.store_paired_match();
  record.participants[0].augments = {1};
  ASSERT_TRUE(store_match_summary(g.data->matches_dir(), record));
  EXPECT_EQ(json::write(g.call("get_game", game_args()).at("augments")), "{}");
  EXPECT_EQ(g.cdragon.server().requests().size(), 0u);
}

TEST(GameNumber, TakesTheSignedNumberAfterTheLastUnderscore) {
  // One leading sign is allowed and at least one digit must follow it. INT64_MAX passes and the
  // next number up overflows to nullopt, a space or a second sign is refused, and an id without an
  // underscore is read whole.
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"EUW1_7012345678", 7012345678},   {"NA1_+5", 5}, {"X_Y_-5", -5}, {"123", 123},
      {"EUW1_9223372036854775807", INT64_MAX}, {"EUW1_", std::nullopt}, {"EUW1_+", std::nullopt},
      {"EUW1_-", std::nullopt},          {"EUW1_12a", std::nullopt},    {"EUW1_+-5", std::nullopt},
      {"EUW1_9223372036854775808", std::nullopt}, {"EUW1_ 5", std::nullopt},
  };
  for (const auto& [id, expected] : cases) EXPECT_EQ(game_number_of(id), expected) << id;
}

}  // namespace
}  // namespace tarnwick::game_detail_test
