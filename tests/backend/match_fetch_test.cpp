// Id pages and matches through the fake service's Riot pass-through, and the
// get_match_ids and get_matches commands on top of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>

#include "app/app_state.hpp"
#include "fs/files.hpp"
#include "core/json/json.hpp"
#include "matches/match_codec.hpp"
#include "matches/match_fetch.hpp"
#include "matches/match_files.hpp"
#include "peers/fake_service_matches.hpp"
#include "runtime/runtime.hpp"
#include "support/lcu_fixture.hpp"
#include "support/match_fixture.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::match_fetch_test {
namespace {

using namespace std::chrono_literals;
using test::Reply;
using test::serve_riot_match;

constexpr const char* kPuuid = "pu-1";
constexpr const char* kIdsPath = "/lol/match/v5/matches/by-puuid/pu-1/ids";

// Each test gets a fake service whose "/riot/" pass-through stands in for the match API, plus
// match data whose cache directory the helpers below read and write.
class MatchFetchTest : public ::testing::Test {
 protected:
  std::size_t riot_requests() const { return f.service.requests_to("/riot/").size(); }
  std::filesystem::path file_of(const std::string& id) const { return data->matches_dir() / (id + ".json"); }
  Result<MatchSummary> fetch(const std::string& id, bool full, const std::string& platform = "euw1") {
    return f.run(fetch_match_summary(data, platform, id, full));
  }
  // Stores a record decoded from a client-import fixture under a new id and creation time; the
  // tests below treat it as a partial record.
  void store_partial(const std::string& id, std::int64_t created = 5) {
    MatchSummary partial = decode_match_summary(testing::lcu_fixture("game_7012345678_record.json")).value();
    partial.id = id;
    partial.created = created;
    ASSERT_TRUE(store_match_summary(data->matches_dir(), partial));
  }

  testing::ServiceFixture f;
  std::shared_ptr<MatchData> data = testing::install_match_data(f);
};

TEST_F(MatchFetchTest, IdPagePathsAndAnswers) {
  struct Case {
    std::uint32_t count;
    std::optional<std::uint32_t> queue;
    const char* sent;
  };
  // A count of 250 is sent as 100, 0 is sent unchanged, and a queue is added only when one is
  // given; "euw1" goes to the "europe" route.
  const Case cases[] = {{250, std::nullopt, "?start=3&count=100"},
                        {0, std::nullopt, "?start=3&count=0"},
                        {20, 420u, "?start=3&count=20&queue=420"}};
  for (const auto& c : cases) {
    // The 7 and the null in the answer are dropped, so only string ids come back.
    f.service.riot("europe", std::string(kIdsPath) + c.sent, Reply::json(R"(["EUW1_2",7,"EUW1_1",null])"));
    auto ids = f.run(fetch_match_ids(data, "euw1", kPuuid, 3, c.count, c.queue));
    ASSERT_TRUE(ids) << c.sent << ": " << ids.error();
    EXPECT_EQ(*ids, (std::vector<std::string>{"EUW1_2", "EUW1_1"})) << c.sent;
    EXPECT_EQ(f.service.requests_to("/riot/").back().target, "/riot/europe" + std::string(kIdsPath) + c.sent);
  }
  // An empty array, an object or null as the answer each give an empty list rather than an error;
  // "na1" goes to the "americas" route.
  for (const char* answer : {"[]", R"({"ids":["EUW1_1"]})", "null"}) {
    f.service.riot("americas", std::string(kIdsPath) + "?start=0&count=5", Reply::json(answer));
    f.clock->advance(61s);
    EXPECT_EQ(f.run(fetch_match_ids(data, "na1", kPuuid, 0, 5, std::nullopt)).value(), std::vector<std::string>{})
        << answer;
  }

  // A puuid with a slash and an upper-case platform are refused before any request, as the
  // unchanged count shows.
  const std::size_t before = riot_requests();
  EXPECT_EQ(f.run(fetch_match_ids(data, "euw1", "pu/1", 0, 5, std::nullopt)).error(), "Invalid id");
  EXPECT_EQ(f.run(fetch_match_ids(data, "EUW1", kPuuid, 0, 5, std::nullopt)).error(), "Unknown platform");
  EXPECT_EQ(riot_requests(), before);
}

TEST_F(MatchFetchTest, SummaryFromTheCacheOrFetchedAndStored) {
  // Partial record: answered as it is unless a full one is demanded.
  store_partial("EUW1_10");
  EXPECT_FALSE(fetch("EUW1_10", false).value().full);
  EXPECT_EQ(riot_requests(), 0u);
  serve_riot_match(f.service, "europe", "EUW1_10", 1733900000000);
  // With `full` demanded, the partial record is replaced by one built from the fetched match, and
  // it is stored with `v` 2.
  auto full = fetch("EUW1_10", true);
  ASSERT_TRUE(full) << full.error();
  EXPECT_TRUE(full->full);
  EXPECT_EQ(full->v, 2u);
  EXPECT_EQ(f.service.requests_to("/riot/").back().target, "/riot/europe/lol/match/v5/matches/EUW1_10");
  EXPECT_EQ(read_cached_summary(data->matches_dir(), "EUW1_10"), *full);

  // A full record of version 0 still counts as full; a cached record needs no platform.
  auto old = *full;
  old.v = 0;
  ASSERT_TRUE(store_match_summary(data->matches_dir(), old));
  // Only the cached full record is consulted, so the invalid platform "EUW1" is never checked; the
  // uncached "EUW1_11" does need it and fails.
  EXPECT_EQ(fetch("EUW1_10", true, "EUW1").value(), old);
  EXPECT_EQ(riot_requests(), 1u);
  EXPECT_EQ(fetch("EUW1_11", false, "EUW1").error(), "Unknown platform");

  // NOT_FOUND leaves the partial record on disk.
  store_partial("EUW1_12");
  const std::string partial_text = fs::read_file(file_of("EUW1_12")).value();
  // No match is served for EUW1_12, so the fetch fails with "NOT_FOUND" and the partial file stays
  // byte for byte the same.
  EXPECT_EQ(fetch("EUW1_12", true).error(), "NOT_FOUND");
  EXPECT_EQ(fs::read_file(file_of("EUW1_12")).value(), partial_text);

  // A malformed file is fetched anew and overwritten.
  ASSERT_TRUE(fs::write_file(file_of("EUW1_13"), "{\"id\":"));
  // A file that does not decode counts as absent, so the match is fetched again and the file is
  // overwritten with created 7.
  serve_riot_match(f.service, "europe", "EUW1_13", 7);
  EXPECT_TRUE(fetch("EUW1_13", false));
  EXPECT_EQ(read_cached_summary(data->matches_dir(), "EUW1_13")->created, 7);

  const std::size_t before = riot_requests();
  EXPECT_EQ(fetch("EUW1.13", false).error(), "Invalid id");
  EXPECT_EQ(riot_requests(), before);
}

// A document for a different match id, or one without match content, is refused, and nothing is
// written to the cache.
TEST_F(MatchFetchTest, DocumentsThatAreNotTheMatchAskedForAreRefused) {
  f.service.riot("europe", "/lol/match/v5/matches/EUW1_20", Reply::json(test::riot_match_document("EUW1_21", 5)));
  f.service.riot("europe", "/lol/match/v5/matches/EUW1_22", Reply::json(R"({"metadata":{}})"));
  EXPECT_EQ(fetch("EUW1_20", false).error(), "Could not read match data");
  EXPECT_EQ(fetch("EUW1_22", false).error(), "Could not read match data");
  EXPECT_TRUE(std::filesystem::is_empty(data->matches_dir()));
}

// The reply is held until `release` is set. The second fetch starts only after the server has seen
// the first request and waits on the shared flight, so both get one result from one request even
// though the second asked for no full record.
TEST_F(MatchFetchTest, ConcurrentFetchesOfOneMatchShareOneRequest) {
  std::promise<void> release;
  auto released = release.get_future().share();
  f.service.riot("europe", "/lol/match/v5/matches/EUW1_30", [released](const test::RecordedRequest&) {
    released.wait();
    return Reply::json(test::riot_match_document("EUW1_30", 9));
  });
  auto first = asio::co_spawn(f.app.runtime().io(), fetch_match_summary(data, "euw1", "EUW1_30", true),
                              asio::use_future);
  ASSERT_TRUE(f.service.server().wait_for_requests(1));
  auto second = asio::co_spawn(f.app.runtime().io(), fetch_match_summary(data, "euw1", "EUW1_30", false),
                               asio::use_future);
  // Polls until the second fetch is parked on the first one's flight, so releasing the reply
  // cannot let it start a request of its own.
  ASSERT_TRUE(testing::wait_until([&] { return data->flights().waiting() == 1; }));
  release.set_value();
  auto a = first.get();
  auto b = second.get();
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(b, a);
  EXPECT_EQ(riot_requests(), 1u);
  EXPECT_EQ(data->flights().in_flight(), 0u);
}

TEST_F(MatchFetchTest, GetMatchesKeepsOrderAndReportsTheFirstFailure) {
  EXPECT_EQ(f.app.call("get_matches", {{"platform", "euw1"}, {"ids", boost::json::array{}}}).value(), "[]");
  // This command's message quotes the platform, unlike the "Unknown platform" text of
  // `fetch_match_ids`.
  EXPECT_EQ(f.app.call("get_matches", {{"platform", "EUW1"}, {"ids", boost::json::array{"EUW1_1"}}}).error(),
            "Unknown platform 'EUW1'");
  EXPECT_EQ(riot_requests(), 0u);

  serve_riot_match(f.service, "europe", "EUW1_1", 1);
  serve_riot_match(f.service, "europe", "EUW1_3", 3);
  store_partial("EUW1_4", 4);  // a client import's record is answered as it is
  // EUW1_2 is not served and drops out; the repeated EUW1_1 is kept, and the order of the ids is
  // preserved.
  auto reply = f.app.call("get_matches", {{"platform", "euw1"}, {"ids", boost::json::array{"EUW1_1", "EUW1_2", "EUW1_3", "EUW1_4", "EUW1_1"}}});
  ASSERT_TRUE(reply) << reply.error();
  auto list = json::read_strict(*reply).value().as_array();
  std::vector<std::string> ids;
  for (const auto& m : list) ids.emplace_back(m.at("id").as_string());
  EXPECT_EQ(ids, (std::vector<std::string>{"EUW1_1", "EUW1_3", "EUW1_4", "EUW1_1"}));
  // The cached partial record is returned exactly in its stored encoding, not fetched again.
  EXPECT_EQ(json::write(list.at(2)), encode_match_summary(read_cached_summary(data->matches_dir(), "EUW1_4").value()));

  // All fail: the first id's error, though the last one failed first.
  Reply slow_error = Reply::json("{}", 500);
  slow_error.delay = 150ms;
  f.service.riot("europe", "/lol/match/v5/matches/EUW1_5", slow_error);
  EXPECT_EQ(f.app.call("get_matches", {{"platform", "euw1"}, {"ids", boost::json::array{"EUW1_5", "EUW1_6", "EUW1_7"}}}).error(),
            "Tarnwick server error 500");
}

TEST_F(MatchFetchTest, GetMatchesFetchesTheFirstHundredOnly) {
  boost::json::array ids;
  // Each of the 150 ids is served on the "asia" route used for "kr", so fetching more than 100 of
  // them would be possible.
  for (int i = 0; i < 150; ++i) {
    const std::string id = "KR_" + std::to_string(1000 + i);
    ids.emplace_back(id);
    serve_riot_match(f.service, "asia", id, i);
  }
  auto reply = f.app.call("get_matches", {{"platform", "kr"}, {"ids", ids}});
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(json::read_strict(*reply).value().as_array().size(), 100u);
  EXPECT_EQ(riot_requests(), 100u);
}

TEST_F(MatchFetchTest, GetMatchIdsCommand) {
  f.service.riot("europe", std::string(kIdsPath) + "?start=0&count=5", Reply::json(R"(["EUW1_2","EUW1_1"])"));
  // A null queue is treated like an absent one, so both calls ask for the same page.
  for (bool null_queue : {true, false}) {
    boost::json::object args{{"platform", "euw1"}, {"puuid", kPuuid}, {"start", 0}, {"count", 5}};
    if (null_queue) args["queue"] = nullptr;
    EXPECT_EQ(f.app.call("get_match_ids", args).value(), R"(["EUW1_2","EUW1_1"])");
  }
  EXPECT_EQ(riot_requests(), 1u);  // the second came from the memory map
  EXPECT_EQ(f.app.call("get_match_ids", {{"platform", "EUW1"}, {"puuid", kPuuid}, {"start", 0}, {"count", 5}}).error(),
            "Unknown platform");
  // A negative start is refused without any request, as the unchanged count below shows.
  EXPECT_FALSE(f.app.call("get_match_ids", {{"platform", "euw1"}, {"puuid", kPuuid}, {"start", -1}, {"count", 5}}));
  EXPECT_EQ(riot_requests(), 1u);
}

}  // namespace
}  // namespace tarnwick::match_fetch_test
