// The in-memory index of the match cache: warm scans decode only what
// changed, the commands that scan the whole cache answer exactly what a full
// scan of the folder gives while records are added, rewritten, removed and
// damaged between calls, and a write racing a cold fill is never lost.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.hpp"
#include "fs/files.hpp"
#include "games/game_detail.hpp"
#include "core/json/describe.hpp"
#include "core/json/json.hpp"
#include "matches/match_codec.hpp"
#include "matches/match_files.hpp"
#include "matches/match_index.hpp"
#include "matches/seen_players.hpp"
#include "performance/older_games.hpp"
#include "peers/fake_service_games.hpp"
#include "runtime/runtime.hpp"
#include "support/test_app.hpp"
#include "core/vexa/compare.hpp"
#include "core/vexa/game_score.hpp"

namespace tarnwick::match_index_test {
namespace {

namespace bj = boost::json;
namespace stdfs = std::filesystem;

MatchSummary fixture_record() {
  return parse_match_summary(json::read_strict(test::core_fixture("match.json")).value()).value();
}

std::vector<MatchSummary> values(const std::vector<std::shared_ptr<const MatchSummary>>& records) {
  std::vector<MatchSummary> out;
  for (const auto& r : records) out.push_back(*r);
  return out;
}

std::size_t regular_files(const stdfs::path& dir) {
  std::size_t n = 0;
  for (const auto& entry : stdfs::directory_iterator(dir)) n += entry.is_regular_file() ? 1 : 0;
  return n;
}

// An in-place edit (same inode) that a later scan must notice: the
// modification time moves on even within one tick of the file system clock.
void rewrite_in_place(const stdfs::path& path, const std::string& bytes) {
  const auto before = stdfs::last_write_time(path);
  ASSERT_TRUE(fs::write_file(path, bytes));
  stdfs::last_write_time(path, before + std::chrono::seconds(1));
}

TEST(MatchIndex, WarmScanDecodesOnlyFilesNewOrChangedSinceTheLastScan) {
  testing::TempDir dir;
  MatchSummary record = fixture_record();
  for (int n = 1; n <= 4; ++n) {
    record.id = "EUW1_" + std::to_string(n);
    ASSERT_TRUE(store_match_summary(dir.path(), record));
  }
  MatchCacheIndex index(dir.path());
  EXPECT_EQ(index.size(), 0u);  // filled by the first scan, not before
  const auto first = index.records();
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(index.size(), 4u);
  EXPECT_EQ(index.records(), first);  // the same decoded objects: nothing read again

  auto by_id = [](const std::vector<std::shared_ptr<const MatchSummary>>& records, const std::string& id) {
    auto it = std::ranges::find_if(records, [&](const auto& r) { return r->id == id; });
    return it == records.end() ? nullptr : *it;
  };
  record.id = "EUW1_1";
  record.created = 1;
  ASSERT_TRUE(store_match_summary(dir.path(), record));                       // replaced: another inode
  rewrite_in_place(dir.path() / "EUW1_2.json", encode_match_summary(record));  // edited: another time
  stdfs::remove(dir.path() / "EUW1_3.json");
  record.id = "EUW1_5";
  record.created = 2;
  ASSERT_TRUE(index.store(record));  // filed as written
  EXPECT_EQ(index.size(), 5u);

  const auto second = index.records();
  EXPECT_EQ(values(second), list_cached_summaries(dir.path()));
  EXPECT_NE(by_id(second, "EUW1_1"), by_id(first, "EUW1_1"));
  EXPECT_EQ(std::ranges::count_if(second, [](const auto& r) { return r->created == 1; }), 2);  // both read again
  EXPECT_EQ(by_id(second, "EUW1_4"), by_id(first, "EUW1_4"));
  EXPECT_EQ(index.size(), 4u);  // the removed file's entry went

  index.clear();
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(values(index.records()), list_cached_summaries(dir.path()));
}

// Random caches changed between calls, with the program's own writes and
// others' edits mixed: every answer equals the one computed from a full scan.
class MatchIndexDifferential : public ::testing::Test {
 protected:
  MatchIndexDifferential() {
    me = base.participants.at(0).puuid;
    other = base.participants.at(6).puuid;
    app.state()->settings->change_in_memory([&](Settings& s) {
      s.platform = "euw1";
      s.puuid = me;
    });
    target = base;
    target.id = "EUW1_7000000001";
    EXPECT_TRUE(store_match_summary(dir, target));
    stdfs::create_directories(dir / "timelines");
  }

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
  template <class T>
  const T& pick(const std::vector<T>& from) {
    return from.at(static_cast<std::size_t>(pick(0, static_cast<int>(from.size()) - 1)));
  }

  MatchSummary random_record(const std::string& id) {
    MatchSummary m = base;
    m.id = id;
    m.created = 1733000000000 + pick(0, 12) * 3600000LL;  // equal times happen
    m.queueId = pick(std::vector<std::int64_t>{420, 420, 440, 450, 1700});
    m.remake = pick(0, 7) == 0;
    m.full = pick(0, 7) != 0;
    for (Participant& p : m.participants) {
      p.riotId = pick(std::vector<std::string>{"Ann#EUW", "Bob#NA", "Cy#1", "NoTag", "#x", "Dee#Two"});
      p.kills = pick(0, 15);
      p.deaths = pick(0, 12);
      p.assists = pick(0, 20);
      p.cs = pick(0, 300);
      p.damage = pick(0, 40000);
      p.vision = pick(0, 60);
    }
    Participant& mine = m.participants.at(0);
    mine.championId = pick(1, 3);
    if (pick(0, 4) == 0) mine.position = pick(std::vector<std::string>{"TOP", "MIDDLE", ""});
    if (pick(0, 5) == 0) mine.puuid = "pu-stranger";
    return m;
  }

  std::string new_id() {
    const std::string prefix = pick(std::vector<std::string>{"EUW1_", "EUW1_", "NA1_", "euw1_"});
    return prefix + std::to_string(7100000000 + next_id++);
  }

  // A file of the cache other than the game the screen shows; empty when none.
  stdfs::path some_file() {
    std::vector<stdfs::path> files;
    for (const auto& entry : stdfs::directory_iterator(dir))
      if (entry.is_regular_file() && entry.path().filename() != match_file_name(target.id))
        files.push_back(entry.path());
    std::ranges::sort(files);  // listing order is the file system's: pick by name
    return files.empty() ? stdfs::path() : pick(files);
  }

  void change_the_cache() {
    const int change = pick(0, 9);
    switch (change) {
      case 0: EXPECT_TRUE(index().store(random_record(new_id()))); return;
      case 1: EXPECT_TRUE(store_match_summary(dir, random_record(new_id()))); return;
      case 2:
        ASSERT_TRUE(app.call("clear_cache"));
        EXPECT_EQ(index().size(), 0u);
        return;
    }
    const stdfs::path file = some_file();
    if (file.empty()) return;
    const std::string id = file.stem().string();
    switch (change) {
      case 3: index().store(random_record(id)); break;
      case 4: store_match_summary(dir, random_record(id)); break;
      case 5: rewrite_in_place(file, encode_match_summary(random_record(id))); break;
      case 6: stdfs::remove(file); break;
      case 7: stdfs::resize_file(file, stdfs::file_size(file) / 2); break;
      case 8: rewrite_in_place(file, "{\"id\":"); break;
      case 9:  // another name holding a record already there: ids and names need not agree
        ASSERT_TRUE(fs::write_file(dir / ("copy" + std::to_string(next_id++) + ".json"), fs::read_file(file).value()));
        break;
    }
  }

  std::string call(const std::string& name, const bj::object& args = {}) {
    auto reply = app.call(name, args);
    EXPECT_TRUE(reply) << name << ": " << reply.error();
    return reply ? *reply : std::string();
  }

  // Whole answers compared as text: numbers as the program writes them.
  void expect_answers_of_a_full_scan(int round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::vector<MatchSummary> scan = list_cached_summaries(dir);
    for (const char* platform : {"euw1", "na1"}) {
      SeenPlayersCollector seen(platform);
      for (const auto& record : scan) seen.add(record);
      EXPECT_EQ(call("seen_players", {{"platform", platform}}), json::write(json::to_value(seen.take()))) << platform;
    }
    const ProgressView progress{me, compare_rows(scan, me), app.state()->performance->older_job().snapshot()};
    EXPECT_EQ(call("get_progress"), json::write_record(progress));
    for (const std::string& puuid : {me, other}) {
      const GameView game{target, score_game_vexa(target, puuid, scan), {}};
      EXPECT_EQ(call("get_game", {{"platform", "euw1"}, {"puuid", puuid}, {"matchId", target.id}}),
                game_view_json(game))
          << puuid;
    }
    EXPECT_LE(index().size(), regular_files(dir));
  }

  MatchCacheIndex& index() { return *app.state()->matches->match_index(); }

  testing::TestApp app;
  stdfs::path dir = app.state()->matches->matches_dir();
  std::mt19937 rng{20261215};
  MatchSummary base = fixture_record();
  MatchSummary target;
  std::string me, other;
  int next_id = 0;
};

TEST_F(MatchIndexDifferential, CommandsAnswerWhatAFullScanGivesWhileTheCacheChanges) {
  for (int n = 0; n < 12; ++n) index().store(random_record(new_id()));
  for (int n = 0; n < 12; ++n) store_match_summary(dir, random_record(new_id()));
  for (int round = 0; round < 60; ++round) {
    expect_answers_of_a_full_scan(round);
    for (int changes = pick(1, 4); changes > 0; --changes) change_the_cache();
    if (HasFatalFailure()) return;
  }
}

// Program writes while a cold fill reads: neither the new record nor the
// old one may be left answering for a file that holds the other.
TEST(MatchIndex, WritesDuringAColdFillAreNeitherLostNorStale) {
  testing::TempDir dir;
  MatchSummary record = fixture_record();
  for (int n = 0; n < 150; ++n) {
    record.id = "EUW1_" + std::to_string(n);
    ASSERT_TRUE(store_match_summary(dir.path(), record));
  }
  MatchCacheIndex index(dir.path());
  for (int round = 0; round < 4; ++round) {
    index.clear();
    std::thread writer([&, round] {
      MatchSummary changed = fixture_record();
      for (int n = 0; n < 150; n += 3) {
        changed.id = "EUW1_" + std::to_string(n);
        changed.created = round * 1000 + n;
        // Every other one behind the index's back, as another process would.
        if (n % 2 == 0) index.store(changed);
        else store_match_summary(dir.path(), changed);
      }
      changed.id = "EUW1_new" + std::to_string(round);
      index.store(changed);
    });
    index.records();  // cold: every file read while the writer runs
    writer.join();
    EXPECT_EQ(values(index.records()), list_cached_summaries(dir.path())) << "round " << round;
    EXPECT_LE(index.size(), regular_files(dir.path()));
  }
}

// A scan while a match is being stored sees its temporary beside the file
// (the same record, whole once flushed): the game counts once.
TEST(MatchIndex, AStoreInProgressIsNotASecondRecord) {
  testing::TempDir dir;
  MatchSummary record = fixture_record();
  record.id = "EUW1_1";
  ASSERT_TRUE(store_match_summary(dir.path(), record));
  stdfs::copy_file(dir.path() / "EUW1_1.json", dir.path() / "EUW1_1.json.tmp-a1B2c3");

  MatchCacheIndex index(dir.path());
  EXPECT_EQ(values(index.records()), std::vector<MatchSummary>{record});
  EXPECT_EQ(list_cached_summaries(dir.path()), std::vector<MatchSummary>{record});
}

}  // namespace
}  // namespace tarnwick::match_index_test
