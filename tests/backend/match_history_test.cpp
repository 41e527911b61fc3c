// History pages through the command: Riot's page, and for the own player the
// League client's games merged in, with the real supervisor following the
// fake client.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/app_state.hpp"
#include "core/json/json.hpp"
#include "matches/client_games_index.hpp"
#include "matches/match_codec.hpp"
#include "matches/match_files.hpp"
#include "peers/fake_service_matches.hpp"
#include "support/lcu_fixture.hpp"
#include "support/match_fixture.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::match_history_test {
namespace {

using namespace std::chrono_literals;
using test::Reply;
using test::serve_riot_match;

// The puuid put into settings as the own player; a history call for it also merges the League
// client's indexed games, while any other puuid gets Riot's page alone.
constexpr const char* kOwn = "pu-own-riot";
// The Riot page's newest and oldest games; kT2 is also an indexed client game's time and the
// second page's "before", so it tests both ends of the bounds.
constexpr std::int64_t kT3 = 1733950000000;  // Riot's newer game
constexpr std::int64_t kT2 = 1733850000000;  // Riot's older game

class HistoryTest : public ::testing::Test {
 protected:
  // Settings name kOwn as the own player on euw1 before any command runs, so get_history can tell
  // kOwn from other players.
  HistoryTest() {
    data = testing::install_match_data(f);
    f.state().settings->change_in_memory([](Settings& settings) {
      settings.puuid = kOwn;
      settings.gameName = "Quill Harrow";
      settings.tagLine = "EUW";
      settings.platform = "euw1";
    });
  }
  // Only tests that called connect_client hold sessions; the fake client is quiesced in the
  // destructor body, which runs before any member is destroyed.
  ~HistoryTest() override {
    if (!sessions.empty()) testing::quiesce_lcu(client, install.path(), *f.state().lcu, sessions);
  }

  void connect_client() {
    testing::serve_one_game_history(client, testing::lcu_fixture("current_summoner.json"));
    ASSERT_TRUE(testing::connect_client(client, install.path(), *f.state().lcu, sessions));
  }
  // Counts summoner and match-history requests together; a zero proves that a page asked the
  // client nothing.
  std::size_t client_history_requests() const {
    std::size_t n = 0;
    for (const auto& r : client.rest_requests())
      if (r.path().starts_with("/lol-summoner/") || r.path().starts_with("/lol-match-history/")) ++n;
    return n;
  }
  // Counts only current-summoner requests, which the tests use as the number of client imports.
  std::size_t summoner_requests() const {
    std::size_t n = 0;
    for (const auto& r : client.rest_requests()) n += r.path() == "/lol-summoner/v1/current-summoner";
    return n;
  }
  // The query must match the command's request exactly, e.g. "?start=0&count=2&queue=420"; queue
  // appears only when the call gives one.
  void ids_page(const std::string& puuid, const std::string& query, const std::string& ids) {
    f.service.riot("europe", "/lol/match/v5/matches/by-puuid/" + puuid + "/ids" + query, Reply::json(ids));
  }
  // An indexed client game with its record in the match cache.
  void client_game(std::vector<IndexEntry>& index, const std::string& id, std::int64_t created, std::int64_t queue) {
    // Every client game copies one fixture record and changes only id and created; storing it lets
    // a merged page load its summary.
    MatchSummary record = decode_match_summary(testing::lcu_fixture("game_7012345678_record.json")).value();
    record.id = id;
    record.created = created;
    ASSERT_TRUE(store_match_summary(data->matches_dir(), record));
    // Entries keep call order, which is the "index order" that breaks ties between equal times.
    index.push_back({id, created, queue});
  }
  struct Page {
    std::vector<std::string> ids;
    std::int64_t next_start;
    bool done;
  };
  // Every call gets platform euw1; an error reply throws with the command's message, so the test
  // fails showing it.
  Page history(boost::json::object args) {
    args.emplace("platform", "euw1");
    auto reply = f.app.call("get_history", args);
    if (!reply) throw std::runtime_error(reply.error());
    auto page = json::read_strict(*reply).value();
    Page out{{}, page.at("nextStart").as_int64(), page.at("done").as_bool()};
    for (const auto& m : page.at("matches").as_array()) out.ids.emplace_back(m.at("id").as_string());
    return out;
  }

  // Members initialise in declaration order: certs before client, which is built from them, and
  // install before f, whose config lambda reads install's path.
  test::TestCertificates certs;
  testing::TempDir install;
  test::FakeLeagueClient client{certs};
  testing::ServiceFixture f{true, [this](test::FakeService&, Config& config) {
                              config.leagueRootCertFile = certs.root_file().string();
                              config.leagueInstallDir = install.path().string();
                            }};
  std::shared_ptr<MatchData> data;
  std::vector<std::shared_ptr<test::PeerWebSocket>> sessions;
};

TEST_F(HistoryTest, AnotherPlayersPageKeepsRiotsOrderAndAsksNoClient) {
  connect_client();
  // Two ids for count 3 is a short page, so done is true and nextStart is 0 + 2.
  ids_page("pu-other", "?start=0&count=3", R"(["EUW1_1","EUW1_3"])");
  // Created 100 and 300: the page still lists EUW1_1 first, so another player's page is not
  // re-sorted.
  serve_riot_match(f.service, "europe", "EUW1_1", 100);
  serve_riot_match(f.service, "europe", "EUW1_3", 300);
  auto page = history({{"puuid", "pu-other"}, {"start", 0}, {"count", 3}});
  EXPECT_EQ(page.ids, (std::vector<std::string>{"EUW1_1", "EUW1_3"}));
  EXPECT_TRUE(page.done);
  EXPECT_EQ(page.next_start, 2);
  EXPECT_EQ(client_history_requests(), 0u);

  // Two ids for count 2 fill the page: not done, nextStart 7 + 2 = 9.
  ids_page("pu-other", "?start=7&count=2", R"(["EUW1_1","EUW1_3"])");
  page = history({{"puuid", "pu-other"}, {"start", 7}, {"count", 2}});
  EXPECT_FALSE(page.done);
  EXPECT_EQ(page.next_start, 9);

  ids_page("pu-other", "?start=9&count=20", "[]");
  page = history({{"puuid", "pu-other"}, {"start", 9}, {"count", 20}});
  EXPECT_TRUE(page.ids.empty());
  EXPECT_TRUE(page.done);
  EXPECT_EQ(page.next_start, 9);

  // Platform names are case-sensitive: "EUW1" is refused though "euw1" works.
  EXPECT_EQ(f.app.call("get_history", {{"platform", "EUW1"}, {"puuid", "pu-other"}, {"start", 0}, {"count", 3}}).error(),
            "Unknown platform 'EUW1'");
}

TEST_F(HistoryTest, OwnPagesMergeClientGamesBetweenTheirBounds) {
  std::vector<IndexEntry> index;
  client_game(index, "EUW1_902", 1733960000000, 420);  // at "before": stays out
  client_game(index, "EUW1_900", kT2, 420);            // at the oldest game of the page: merged
  client_game(index, "EUW1_903", 1733870000000, 450);  // another queue
  client_game(index, "EUW1_2", kT2, 420);              // Riot lists it already
  client_game(index, "EUW1_901", 1733840000000, 420);  // older than the page
  // The index is written before the client connects, so the import adds to these entries.
  ASSERT_TRUE(write_client_games_index(data->client_games_dir(), kOwn, index));
  connect_client();

  // A full Riot page from kT3 down to kT2 bounds the merge: newer than kT2 or equal, older than
  // "before", same queue, not already listed.
  ids_page(kOwn, "?start=0&count=2&queue=420", R"(["EUW1_3","EUW1_2"])");
  serve_riot_match(f.service, "europe", "EUW1_3", kT3);
  serve_riot_match(f.service, "europe", "EUW1_2", kT2);
  auto page = history({{"puuid", kOwn}, {"start", 0}, {"count", 2}, {"queue", 420}, {"before", 1733960000000}});
  // The import brought EUW1_7012345678 (created 1733900000000) into the index.
  EXPECT_EQ(page.ids, (std::vector<std::string>{"EUW1_3", "EUW1_7012345678", "EUW1_2", "EUW1_900"}));
  // Riot filled the asked count, so more pages may follow.
  EXPECT_FALSE(page.done);
  // One summoner request: one import for this page.
  EXPECT_EQ(summoner_requests(), 1u);

  // The last page takes every older indexed game of the queue.
  ids_page(kOwn, "?start=2&count=2&queue=420", "[]");
  // Riot returns nothing, so the page has no lower bound; EUW1_900 and EUW1_2 sit exactly at
  // before=kT2 and stay out, leaving EUW1_901.
  page = history({{"puuid", kOwn}, {"start", 2}, {"count", 2}, {"queue", 420}, {"before", kT2}});
  EXPECT_EQ(page.ids, (std::vector<std::string>{"EUW1_901"}));
  EXPECT_TRUE(page.done);

  // Without a queue the other queue's game comes in too; newest first, equal times in index order.
  ids_page(kOwn, "?start=2&count=2", "[]");
  // Below 1733880000000: EUW1_903, then EUW1_900 and EUW1_2 at kT2 in index order, then EUW1_901;
  // the imported game and EUW1_902 are too new.
  page = history({{"puuid", kOwn}, {"start", 2}, {"count", 2}, {"before", 1733880000000}});
  EXPECT_EQ(page.ids, (std::vector<std::string>{"EUW1_903", "EUW1_900", "EUW1_2", "EUW1_901"}));
}

TEST_F(HistoryTest, OneImportPerThirtySecondsAndAtOnceAfterClearCache) {
  connect_client();
  // Riot lists nothing, so the only game is the one imported from the client.
  ids_page(kOwn, "?start=0&count=20", "[]");
  auto page = [&] { return history({{"puuid", kOwn}, {"start", 0}, {"count", 20}}); };
  EXPECT_EQ(page().ids, (std::vector<std::string>{"EUW1_7012345678"}));
  EXPECT_EQ(summoner_requests(), 1u);
  // An immediate repeat does not import again.
  page();
  EXPECT_EQ(summoner_requests(), 1u);

  // Exactly 30 s ago is still too soon; a moment more is not.
  data->set_last_client_import(f.clock->now() - 30s);
  page();
  EXPECT_EQ(summoner_requests(), 1u);
  data->set_last_client_import(f.clock->now() - 31s);
  page();
  EXPECT_EQ(summoner_requests(), 2u);

  // After clear_cache the next page imports at once, without waiting out the 30 s.
  ASSERT_TRUE(f.app.call("clear_cache"));
  page();
  EXPECT_EQ(summoner_requests(), 3u);
}

TEST_F(HistoryTest, FailedSummariesFailThePageUnlessAClientGameIsMerged) {
  // No connect_client here, so there is no client and no sessions.
  ids_page(kOwn, "?start=0&count=2", R"(["EUW1_40","EUW1_41"])");
  f.service.riot("europe", "/lol/match/v5/matches/EUW1_41", Reply::json("{}", 502));
  // The client is not running: nothing is imported, the index is still read.
  EXPECT_EQ(f.app.call("get_history", {{"platform", "euw1"}, {"puuid", kOwn}, {"start", 0}, {"count", 2}}).error(),
            "NOT_FOUND");
  std::vector<IndexEntry> index;
  // Created 1000, older than anything Riot might list, so it merges into a done page.
  client_game(index, "EUW1_950", 1000, 420);
  ASSERT_TRUE(write_client_games_index(data->client_games_dir(), kOwn, index));
  auto page = history({{"puuid", kOwn}, {"start", 0}, {"count", 2}});
  // With a client game merged, the failed Riot summaries drop out instead of failing the page.
  EXPECT_EQ(page.ids, (std::vector<std::string>{"EUW1_950"}));
  EXPECT_EQ(client_history_requests(), 0u);
}

TEST_F(HistoryTest, FirstPageRequestCounts) {
  ids_page("pu-other", "?start=0&count=20", test::riot_fixture("ids_page_20.json"));
  auto ids = json::read_strict(test::riot_fixture("ids_page_20.json")).value().as_array();
  for (std::size_t i = 0; i < ids.size(); ++i)
    serve_riot_match(f.service, "europe", std::string(ids[i].as_string()), 1000 - static_cast<std::int64_t>(i));
  auto first = [&] { return history({{"puuid", "pu-other"}, {"start", 0}, {"count", 20}}); };
  EXPECT_EQ(first().ids.size(), 20u);
  // 21 = one ids page + 20 summaries.
  EXPECT_EQ(f.service.requests_to("/riot/").size(), 21u);
  first();
  // The repeat comes wholly from cache: no Riot request.
  EXPECT_EQ(f.service.requests_to("/riot/").size(), 21u);
  f.clock->advance(60s);
  first();
  // After 60 s only the ids page is fetched again; the summaries still come from cache.
  EXPECT_EQ(f.service.requests_to("/riot/").size(), 22u);
}

}  // namespace
}  // namespace tarnwick::match_history_test
