// Match and timeline documents that no real game could have produced, through
// the commands that read them: unreadable, never stored, and cheap to refuse;
// and records that would not serve a later call are not kept.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json.hpp"
#include "fs/files.hpp"
#include "games/kill_timeline_file.hpp"
#include "matches/match_files.hpp"
#include "net/http_client.hpp"
#include "support/game_fixture.hpp"
#include "support/memory_bounds.hpp"

namespace tarnwick::riot_document_bounds_test {
namespace {

namespace bj = boost::json;
using test::Reply;

using testing::expect_no_file_over_largest_cache_file;
using testing::expect_peak_within_limit;
using testing::five_at_once;
using testing::reset_peak_rss;

std::string repeated(std::size_t count, const std::string& element) {
  std::string out = "[";
  out.reserve(count * (element.size() + 1) + 2);
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += ',';
    out += element;
  }
  return out + "]";
}

std::string match_document(const std::string& id, const std::string& participants) {
  return R"({"metadata":{"matchId":")" + id + R"("},"info":{"gameDuration":1800,"participants":)" + participants +
         "}}";
}

std::string timeline_document(const std::string& id, const std::string& participants, const std::string& frames) {
  return R"({"metadata":{"matchId":")" + id + R"("},"info":{"participants":)" + participants +
         R"(,"frames":)" + frames + "}}";
}

// Each one about 1 MB, matching the id it is served under.
struct HostileTimeline {
  const char* what;
  std::function<std::string(const std::string& id)> document;
};
const HostileTimeline kHostileTimelines[] = {
    {"frames", [](const std::string& id) { return timeline_document(id, "[]", repeated(330'000, "{}")); }},
    {"events",
     [](const std::string& id) {
       return timeline_document(id, "[]", R"([{"events":)" + repeated(330'000, "{}") + "}]");
     }},
    {"kills",
     [](const std::string& id) {
       return timeline_document(id, "[]", R"([{"events":)" + repeated(40'000, R"({"type":"CHAMPION_KILL"})") + "}]");
     }},
    {"damage entries",
     [](const std::string& id) {
       return timeline_document(id, "[]",
                                R"([{"events":[{"type":"CHAMPION_KILL","victimDamageReceived":)" +
                                    repeated(330'000, "{}") + "}]}]");
     }},
};

class RiotDocumentBounds : public ::testing::Test {
 protected:
  bj::object game_args(const std::string& id) const {
    return {{"platform", "euw1"}, {"puuid", "pu-own"}, {"matchId", id}};
  }
  std::filesystem::path match_file(const std::string& id) const { return g.data->matches_dir() / (id + ".json"); }
  std::size_t asked_for(const std::string& path) const {
    return g.f.service.requests_to("/riot/europe/lol/match/v5/matches/" + path).size();
  }

  testing::GameFixture g;
};

TEST_F(RiotDocumentBounds, DocumentsBeyondAnyGameAreUnreadableCheapAndNeverStored) {
#if defined(__SANITIZE_THREAD__)
  // Thread-checked code reads millions of elements too slowly for the calls'
  // limits; the readers' caps are checked alike in every other build.
  GTEST_SKIP() << "too slow under ThreadSanitizer";
#endif
  reset_peak_rss();

  // get_game: half a million empty participants in 1 MB.
  for (int i = 0; i < 5; ++i) {
    const std::string id = "EUW1_720000077" + std::to_string(i);
    g.f.service.riot("europe", "/lol/match/v5/matches/" + id,
                     Reply::json(match_document(id, repeated(500'000, "{}"))));
  }
  for (const auto& answer : five_at_once([&](int i) {
         return g.f.app.call("get_game", game_args("EUW1_720000077" + std::to_string(i)));
       })) {
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), "Could not read match data");
  }

  // get_matches: five 200 KB documents in one call, read at once.
  bj::array ids;
  for (int i = 0; i < 5; ++i) {
    const std::string id = "EUW1_720000088" + std::to_string(i);
    ids.emplace_back(id);
    g.f.service.riot("europe", "/lol/match/v5/matches/" + id,
                     Reply::json(match_document(id, repeated(100'000, "{}"))));
  }
  auto list = g.f.app.call("get_matches", {{"platform", "euw1"}, {"ids", ids}});
  ASSERT_FALSE(list);
  EXPECT_EQ(list.error(), "Could not read match data");
  for (const auto& id : ids) EXPECT_FALSE(std::filesystem::exists(match_file(std::string(id.as_string()))));

  // get_game_damage: five timelines of each kind at once, for games whose
  // records are in the cache.
  MatchSummary record = g.store_paired_match();
  int kind_number = 0;
  for (const auto& kind : kHostileTimelines) {
    SCOPED_TRACE(kind.what);
    const std::string prefix = "EUW1_73000" + std::to_string(kind_number++);
    for (int i = 0; i < 5; ++i) {
      record.id = prefix + std::to_string(i);
      ASSERT_TRUE(store_match_summary(g.data->matches_dir(), record));
      g.f.service.riot("europe", "/lol/match/v5/matches/" + record.id + "/timeline",
                       Reply::json(kind.document(record.id)));
    }
    for (const auto& answer : five_at_once([&](int i) {
           return g.f.app.call("get_game_damage", game_args(prefix + std::to_string(i)));
         })) {
      ASSERT_FALSE(answer);
      EXPECT_EQ(answer.error(), "Could not read timeline data");
    }
  }

  expect_peak_within_limit("peak_rss_mb");
  EXPECT_FALSE(std::filesystem::exists(g.data->matches_dir() / "timelines"));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(std::filesystem::exists(match_file("EUW1_720000077" + std::to_string(i))));
  expect_no_file_over_largest_cache_file(g.f.app.data_folders().cache);
}

// The body cap alone would let each of these become a value of 80-100 MB:
// the reader stops long before, whatever the document's byte size.
TEST_F(RiotDocumentBounds, DocumentsAtTheByteCapOfEmptyObjectsAreRefusedWhileRead) {
#if defined(__SANITIZE_THREAD__)
  // As above: millions of elements read too slowly for the calls' limits.
  GTEST_SKIP() << "too slow under ThreadSanitizer";
#endif
  // Just under the cap: about 2.8 million empty objects. One text serves the
  // five games of a kind (it is refused before its id is looked at), so that
  // the fake service holds little more than a real one would.
  const std::string empties = repeated((net::kMaxJsonBody - 200) / 3, "{}");
  struct Kind {
    std::string prefix;
    const char* command;
    const char* error;
    std::string (*document)(const std::string& id, const std::string& empties);
  };
  const Kind kinds[] = {
      {"EUW1_74000", "get_game", "Could not read match data",
       [](const std::string& id, const std::string& e) { return match_document(id, e); }},
      {"EUW1_75000", "get_game_damage", "Could not read timeline data",
       [](const std::string& id, const std::string& e) { return timeline_document(id, "[]", e); }},
  };
  MatchSummary record = g.store_paired_match();
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.command);
    const bool timeline = std::string_view(kind.command) == "get_game_damage";
    const auto document = std::make_shared<const std::string>(kind.document(kind.prefix + "0", empties));
    ASSERT_LE(document->size(), net::kMaxJsonBody);
    for (int i = 0; i < 5; ++i) {
      const std::string id = kind.prefix + std::to_string(i);
      if (timeline) {  // the timeline is asked for a game whose record is kept
        record.id = id;
        ASSERT_TRUE(store_match_summary(g.data->matches_dir(), record));
      }
      g.f.service.riot("europe", "/lol/match/v5/matches/" + id + (timeline ? "/timeline" : ""),
                       [document](const test::RecordedRequest&) { return Reply::json(*document); });
    }
    reset_peak_rss();
    for (const auto& answer : five_at_once([&](int i) {
           return g.f.app.call(kind.command, game_args(kind.prefix + std::to_string(i)));
         })) {
      ASSERT_FALSE(answer);
      EXPECT_EQ(answer.error(), kind.error);
    }
    expect_peak_within_limit(std::string("peak_rss_mb_") + kind.command);
    for (int i = 0; i < 5 && !timeline; ++i)
      EXPECT_FALSE(std::filesystem::exists(match_file(kind.prefix + std::to_string(i))));
  }
  EXPECT_FALSE(std::filesystem::exists(g.data->matches_dir() / "timelines"));
  expect_no_file_over_largest_cache_file(g.f.app.data_folders().cache);
}

TEST_F(RiotDocumentBounds, RecordsThatNameNoPlayerAreAnsweredButAskedForAgain) {
  // A match whose participants carry no puuid: answered, but not kept as a
  // full record that would never be fetched again.
  const std::string id = "EUW1_7200000999";
  g.f.service.riot("europe", "/lol/match/v5/matches/" + id, Reply::json(match_document(id, repeated(10, "{}"))));
  for (int call = 1; call <= 2; ++call) {
    auto view = g.call("get_game", game_args(id));
    EXPECT_EQ(view.at("summary").at("participants").as_array().size(), 10u);
    EXPECT_EQ(asked_for(id), static_cast<std::size_t>(call));
  }
  EXPECT_FALSE(std::filesystem::exists(match_file(id)));

  // A timeline holding nothing but the end of the game.
  g.store_paired_match();
  test::serve_paired_timeline(
      g.f.service, Reply::json(timeline_document(test::kPairedMatchId, "[]", R"([{"events":[{"type":"GAME_END"}]}])")));
  for (int call = 1; call <= 2; ++call) {
    auto damage = g.call("get_game_damage", game_args(test::kPairedMatchId));
    EXPECT_EQ(damage.at("note"), "This player isn't in the timeline.");
    EXPECT_EQ(asked_for(std::string(test::kPairedMatchId) + "/timeline"), static_cast<std::size_t>(call));
  }
  EXPECT_FALSE(std::filesystem::exists(kill_timeline_path(g.data->matches_dir(), test::kPairedMatchId)));
}

// A file the reader refuses for its size would be fetched and written again
// on every call; such a record is not written at all.
TEST(MatchFiles, ARecordTooLargeToReadBackIsNotWritten) {
  testing::TempDir dir;
  MatchSummary record;
  record.id = "EUW1_1";
  record.participants.resize(1);
  record.participants[0].riotId = std::string(kMaxMatchFileBytes, 'a');
  EXPECT_FALSE(store_match_summary(dir.path(), record));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "EUW1_1.json"));

  record.participants[0].riotId = std::string(kMaxMatchFileBytes - 1024, 'a');
  EXPECT_TRUE(store_match_summary(dir.path(), record));
  EXPECT_EQ(read_cached_summary(dir.path(), "EUW1_1"), record);
}

}  // namespace
}  // namespace tarnwick::riot_document_bounds_test
