// The League client's own match history into the match cache and the
// client-games index, against the fake client over HTTPS.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <limits>
#include <string>

#include "fs/files.hpp"
#include "core/json/json.hpp"
#include "matches/client_game.hpp"
#include "matches/client_games_index.hpp"
#include "matches/client_import.hpp"
#include "matches/match_codec.hpp"
#include "matches/match_files.hpp"
#include "runtime/runtime.hpp"
#include "support/lcu_fixture.hpp"

namespace tarnwick::client_import_test {
namespace {

namespace bj = boost::json;
using test::FakeLeagueClient;
using test::Reply;
using testing::TempDir;

// The account's own puuid, passed to every import as the player whose games are wanted.
constexpr const char* kOwnPuuid = "pu-own-riot";
// The client endpoint that lists the current summoner's games. Two tests replace its reply with
// their own.
constexpr const char* kListPath = "/lol-match-history/v1/products/lol/current-summoner/matches";

// The fixture game under another id and creation time.
std::string game_document(std::int64_t game_id, std::int64_t created) {
  // Strictly parses the game fixture, overwrites gameId and gameCreation, and serializes it again,
  // so a second game can be served with a different id and an older creation time.
  auto doc = json::read_strict(testing::lcu_fixture("game_7012345678.json")).value();
  doc.as_object()["gameId"] = game_id;
  doc.as_object()["gameCreation"] = created;
  return json::write(doc);
}

class ClientImportTest : public ::testing::Test {
 protected:
  // Serves the summoner and game list, plus four game documents. Two of these convert, one has no
  // participant identities so the player is not found, and one answers 404. Only the matches
  // folder is created, so the import itself must create the client-games folder.
  ClientImportTest() {
    client.json("GET", "/lol-summoner/v1/current-summoner", testing::lcu_fixture("current_summoner.json"));
    client.json("GET", kListPath, testing::lcu_fixture("match_history.json"));
    client.json("GET", "/lol-match-history/v1/games/7012345678", testing::lcu_fixture("game_7012345678.json"));
    client.json("GET", "/lol-match-history/v1/games/7012345684", game_document(7012345684, 1733800000000));
    // Not the player's game: it does not convert.
    auto other = json::read_strict(testing::lcu_fixture("game_7012345678.json")).value();
    other.as_object()["participantIdentities"] = bj::array{};
    client.json("GET", "/lol-match-history/v1/games/7012345687", json::write(other));
    client.json("GET", "/lol-match-history/v1/games/7012345688", R"({"message":"gone"})", 404);
    std::filesystem::create_directories(matches_dir);
  }

  // Every call builds ports around the same serial mutex and indexes. That sharing is what lets
  // two imports running at once take turns.
  ClientImportPorts ports() {
    return ClientImportPorts{link, matches, client_games_dir, &runtime, serial};
  }
  // The default Riot ID and region differ in case from the other tests' "Quill Harrow"/"EUW", yet
  // the first test's import succeeds with them.
  Result<std::size_t> import(OwnPlayer player = {kOwnPuuid, "quill HARROW", "euw"}) {
    return runtime.block_on(import_client_games(ports(), std::move(player)));
  }
  // Keeps the part of each game request path after the 28-character "/lol-match-history/v1/games/"
  // prefix, which is the bare game id.
  std::vector<std::string> game_requests() const {
    std::vector<std::string> out;
    for (const auto& r : client.rest_requests())
      if (r.path().starts_with("/lol-match-history/v1/games/")) out.emplace_back(r.path().substr(28));
    return out;
  }
  // A record cached before, as a Riot fetch would have left it.
  void cache_riot_record(const std::string& id, std::int64_t created) {
    // Stores the decoded record fixture under a new id and creation time with full set. The import
    // must then index this game without fetching it or rewriting its file.
    MatchSummary record = decode_match_summary(testing::lcu_fixture("game_7012345678_record.json")).value();
    record.id = id;
    record.created = created;
    record.full = true;
    ASSERT_TRUE(store_match_summary(matches_dir, record));
  }

  // The client is reached over HTTPS with these test certificates, through the link made from the
  // same certificate config.
  test::TestCertificates certs;
  FakeLeagueClient client{certs};
  Runtime runtime{2, 2};
  std::shared_ptr<LcuLink> link = testing::make_link(runtime, testing::lcu_config(certs), &client);
  TempDir dir;
  std::filesystem::path matches_dir = dir.path() / "matches";
  std::shared_ptr<MatchCacheIndex> matches = std::make_shared<MatchCacheIndex>(matches_dir);
  // This folder lies two levels below the temp directory and does not exist yet. Tests check
  // whether a failed import created it.
  std::filesystem::path client_games_dir = dir.path() / "nested" / "client_games";
  std::shared_ptr<AsyncMutex> serial = std::make_shared<AsyncMutex>();
};

TEST_F(ClientImportTest, ImportsNewGamesSkipsTheRestAndWritesTheIndex) {
  // This id and creation time make the pre-cached game the newest entry in the index.
  cache_riot_record("EUW1_7012345685", 1733950000000);
  auto added = import();
  ASSERT_TRUE(added) << added.error();
  // Three entries are added: the pre-cached game, which needs no fetch, and the two games that
  // convert. The unconvertible game and the 404 add nothing.
  EXPECT_EQ(*added, 3u);

  // Skipped games and the cached one cost no request; failed ones are tried.
  EXPECT_EQ(game_requests(), (std::vector<std::string>{"7012345678", "7012345684", "7012345687", "7012345688"}));
  // The index is ordered newest first by created. Each id joins the list entry's platform to the
  // game id, which is how game 7012345684 comes to be filed under NA1.
  EXPECT_EQ(fs::read_file(client_games_index_path(client_games_dir, kOwnPuuid)).value(),
            R"([{"id":"EUW1_7012345685","created":1733950000000,"queue":420},)"
            R"({"id":"EUW1_7012345678","created":1733900000000,"queue":420},)"
            R"({"id":"NA1_7012345684","created":1733800000000,"queue":450}])");
  EXPECT_EQ(fs::read_file(matches_dir / "EUW1_7012345678.json").value(),
            testing::lcu_fixture("game_7012345678_record.json"));
  EXPECT_TRUE(read_cached_summary(matches_dir, "EUW1_7012345685")->full);  // not rewritten
  EXPECT_FALSE(std::filesystem::exists(matches_dir / "EUW1_7012345687.json"));

  // Everything indexed: only the two list requests, and the file is left as it is.
  const auto index_path = client_games_index_path(client_games_dir, kOwnPuuid);
  // Padding the file with a space and a newline shows whether a run that adds nothing rewrites it.
  // It must not.
  const std::string spaced = " " + fs::read_file(index_path).value() + "\n";
  ASSERT_TRUE(fs::write_file(index_path, spaced));
  client.clear_requests();
  auto again = import();
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(*again, 0u);
  // The game that did not convert and the 404 never reached the index, so each run asks for them
  // again.
  EXPECT_EQ(game_requests(), (std::vector<std::string>{"7012345687", "7012345688"}));
  EXPECT_EQ(fs::read_file(index_path).value(), spaced);
}

TEST_F(ClientImportTest, AnotherAccountInTheClientIsNotImported) {
  // A region that differs from the client's, here "EUW2", ends the import right after the summoner
  // check, before any list request and before the index folder exists.
  auto added = import({kOwnPuuid, "Quill Harrow", "EUW2"});
  EXPECT_FALSE(added);
  ASSERT_EQ(client.rest_requests().size(), 1u);
  EXPECT_EQ(client.rest_requests()[0].path(), "/lol-summoner/v1/current-summoner");
  EXPECT_FALSE(std::filesystem::exists(client_games_dir));

  // Without a Riot ID in the settings nothing can be confirmed.
  client.clear_requests();
  // An empty Riot ID fails before any request reaches the client.
  EXPECT_FALSE(import({kOwnPuuid, "", ""}));
  EXPECT_TRUE(client.rest_requests().empty());
}

TEST_F(ClientImportTest, ListFailureEndsTheImportWithItsText) {
  // A 503 on the list becomes an error combining the status with the reply's message, and no game
  // is requested.
  client.json("GET", kListPath, R"({"message":"not ready"})", 503);
  EXPECT_EQ(import().error(), "League client error 503: not ready");
  EXPECT_TRUE(game_requests().empty());
  // A link made without the fake client fails with its own not-running text.
  EXPECT_EQ(runtime.block_on(import_client_games(
                ClientImportPorts{testing::make_link(runtime, testing::lcu_config(certs)), matches,
                                  client_games_dir, &runtime, serial},
                OwnPlayer{kOwnPuuid, "Quill Harrow", "EUW"}))
                .error(),
            "League client is not running");
}

TEST_F(ClientImportTest, PuuidIsFiledUnderItsSafeCharacters) {
  // Only two games are added here, because no Riot record is cached. The puuid keeps only letters,
  // digits, '-' and '_' in its file name, so "ab/c:d-1_2" is filed as "abcd-1_2.json" and read
  // back by the original puuid.
  auto added = import({"ab/c:d-1_2", "Quill Harrow", "EUW"});
  ASSERT_TRUE(added);
  EXPECT_EQ(*added, 2u);
  EXPECT_TRUE(std::filesystem::exists(client_games_dir / "abcd-1_2.json"));
  EXPECT_EQ(read_client_games_index(client_games_dir, "ab/c:d-1_2").size(), 2u);
  EXPECT_EQ(client_games_index_path(client_games_dir, "/:"), client_games_dir / ".json");
}

TEST_F(ClientImportTest, FullIndexKeepsTheNewestAndAFailedRecordWriteAddsNoEntry) {
  std::vector<IndexEntry> old;
  // Five thousand old entries are created, with ids EUW1_100 to EUW1_5099 and created times 1000
  // to 5999.
  for (int i = 0; i < 5000; ++i) old.push_back({"EUW1_" + std::to_string(100 + i), 1000 + i, 420});
  ASSERT_TRUE(write_client_games_index(client_games_dir, kOwnPuuid, old));
  // A folder where the record's file would go: the write fails, even as root.
  std::filesystem::create_directories(matches_dir / "EUW1_7012345678.json");

  auto added = import();
  ASSERT_TRUE(added) << added.error();
  EXPECT_EQ(*added, 1u);  // NA1_7012345684 only
  auto index = read_client_games_index(client_games_dir, kOwnPuuid);
  // The index stays at 5000 entries. The one new entry sorts to the front and pushes out the
  // oldest, created 1000, so the last entry is created 1001.
  ASSERT_EQ(index.size(), 5000u);
  EXPECT_EQ(index.front(), (IndexEntry{"NA1_7012345684", 1733800000000, 450}));
  EXPECT_EQ(index.back().created, 1001);  // the oldest entry went
  // The game whose record could not be written is absent from the index.
  EXPECT_TRUE(std::ranges::none_of(index, [](const IndexEntry& e) { return e.id == "EUW1_7012345678"; }));
}

TEST_F(ClientImportTest, OverlappingImportsKeepEveryEntry) {
  // The first run sees one game, answered slowly; the second another game.
  std::atomic<int> lists{0};
  // Counts list calls atomically, because the two imports run on the runtime's threads. The first
  // call lists game 7012345678 and every later one lists game 7012345684.
  client.on("GET", kListPath, [&](const test::RecordedRequest&) {
    const bool first = lists++ == 0;
    return Reply::json(std::string(R"({"games":{"games":[{"gameId":)") + (first ? "7012345678" : "7012345684") +
                       R"(,"queueId":420,"platformId":"EUW1"}]}})");
  });
  Reply slow = Reply::json(testing::lcu_fixture("game_7012345678.json"));
  // The delay keeps the first import busy on its game fetch while the second one starts.
  slow.delay = std::chrono::milliseconds(300);
  client.on("GET", "/lol-match-history/v1/games/7012345678", slow);
  client.json("GET", "/lol-match-history/v1/games/7012345684", game_document(7012345684, 1733800000000));

  // Both imports are spawned at once on the runtime's executor with the same ports, and each
  // result is collected through a future.
  auto a = asio::co_spawn(runtime.io(), import_client_games(ports(), OwnPlayer{kOwnPuuid, "Quill Harrow", "EUW"}),
                          asio::use_future);
  auto b = asio::co_spawn(runtime.io(), import_client_games(ports(), OwnPlayer{kOwnPuuid, "Quill Harrow", "EUW"}),
                          asio::use_future);
  ASSERT_TRUE(a.get());
  ASSERT_TRUE(b.get());
  auto index = read_client_games_index(client_games_dir, kOwnPuuid);
  // Both entries survive, so neither run's index write dropped the other's. They come out newest
  // first: the fixture game is newer than game 7012345684.
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(index[0].id, "EUW1_7012345678");
  EXPECT_EQ(index[1].id, "EUW1_7012345684");
}

TEST(ClientGamesIndex, ReadsOnlyExactIndexes) {
  TempDir dir;
  const auto path = client_games_index_path(dir.path(), "p");
  struct Case {
    const char* text;
    std::size_t entries;  // 0: reads as empty
  };
  // The first text shows what is accepted: surrounding whitespace, extra members, any key order,
  // and the array form [id, created, queue]. Each later case, and any file that is missing, reads
  // as an empty index: a missing queue, a duplicated key, a fractional time, an array that is too
  // short or too long, trailing text, or a top-level object.
  const Case cases[] = {
      {R"( [{"queue":420,"id":"A_1","created":5,"extra":[1]},["B_2",4,450]] )", 2},
      {R"([{"id":"A_1","created":5}])", 0},
      {R"([{"id":"A_1","created":5,"queue":420,"queue":420}])", 0},
      {R"([{"id":"A_1","created":5.5,"queue":420}])", 0},
      {R"([["A_1",5]])", 0},
      {R"([["A_1",5,420,1]])", 0},
      {R"([{"id":"A_1","created":5,"queue":420}] x)", 0},
      {R"({"id":"A_1","created":5,"queue":420})", 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(fs::write_file(path, c.text));
    EXPECT_EQ(read_client_games_index(dir.path(), "p").size(), c.entries) << c.text;
  }
  EXPECT_TRUE(read_client_games_index(dir.path(), "missing").empty());
}

// ---- the converter ---------------------------------------------------------

bj::value fixture_game() { return json::read_strict(testing::lcu_fixture("game_7012345678.json")).value(); }
// A puuid used as the client's own, which the converter is given alongside the account's puuid.
constexpr const char* kClientPuuid = "6b1f0c4e-8d2a-5e7b-9c3d-client-own";

TEST(ConvertClientGame, PlayerMatchingAndRemake) {
  // The client's puuid is replaced; with no client puuid only an existing match counts.
  auto doc = fixture_game();
  EXPECT_TRUE(convert_client_game(doc, "EUW1_1", kClientPuuid, kOwnPuuid));
  EXPECT_FALSE(convert_client_game(doc, "EUW1_1", "", kOwnPuuid));
  auto as_ann = convert_client_game(doc, "EUW1_1", "", "pu-ann-7731");
  ASSERT_TRUE(as_ann);
  EXPECT_EQ(as_ann->participants[0].puuid, kClientPuuid);
  EXPECT_FALSE(as_ann->remake);

  // Marking early surrender on a single participant's stats is enough to make the whole record a
  // remake.
  doc.as_object()["participants"].as_array()[1].as_object()["stats"].as_object()["gameEndedInEarlySurrender"] = true;
  EXPECT_TRUE(convert_client_game(doc, "EUW1_1", kClientPuuid, kOwnPuuid)->remake);

  // An empty object where an array is expected makes the conversion fail, as does a document that
  // is not an object.
  for (const char* missing : {"participants", "participantIdentities"}) {
    auto broken = fixture_game();
    broken.as_object()[missing] = bj::object{};
    EXPECT_FALSE(convert_client_game(broken, "EUW1_1", kClientPuuid, kOwnPuuid)) << missing;
  }
  EXPECT_FALSE(convert_client_game(bj::array{}, "EUW1_1", kClientPuuid, kOwnPuuid));
}

TEST(ConvertClientGame, ReadsLenientlyAndWrapsTheCreepScore) {
  auto doc = fixture_game();
  auto& obj = doc.as_object();
  obj.erase("gameVersion");
  obj["teams"].as_array()[1].as_object()["win"] = "WIN";
  auto& stats = obj["participants"].as_array()[0].as_object()["stats"].as_object();
  // 2 added to the int64 maximum wraps around to the minimum plus one. The kills value does not
  // fit int64 and reads as 0.
  stats["totalMinionsKilled"] = std::numeric_limits<std::int64_t>::max();
  stats["neutralMinionsKilled"] = 2;
  stats["kills"] = bj::value(std::numeric_limits<std::uint64_t>::max());
  auto record = convert_client_game(doc, "EUW1_1", kClientPuuid, kOwnPuuid).value();
  // A missing gameVersion leaves the patch empty, and a win value of "WIN" reads as a loss.
  EXPECT_EQ(record.patch, "");
  EXPECT_FALSE(record.teams[1].win);
  EXPECT_EQ(record.participants[0].cs, std::numeric_limits<std::int64_t>::min() + 1);
  EXPECT_EQ(record.participants[0].kills, 0);
  EXPECT_EQ(record.id, "EUW1_1");
}

}  // namespace
}  // namespace tarnwick::client_import_test
