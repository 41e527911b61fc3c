// The Performance screen's files and readers: stored reports, ranked-id
// lists, the op.gg benchmark cache, the player argument, op.gg's averages
// and the progress throttle.
#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>
#include <boost/json.hpp>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "core/json/describe.hpp"
#include "core/json/json.hpp"
#include "fs/files.hpp"
#include "performance/bench_cache.hpp"
#include "performance/bench_store.hpp"
#include "performance/perf_player.hpp"
#include "performance/ranked_ids.hpp"
#include "performance/refresh.hpp"
#include "performance/report_file.hpp"
#include "runtime/runtime.hpp"
#include "support/test_app.hpp"

namespace tarnwick::performance_files_test {
namespace {

namespace bj = boost::json;
namespace stdfs = std::filesystem;
using namespace std::chrono_literals;

// A report with every record filled once, numbers that need care included.
Report sample_report() {
  Report report;
  report.updatedAt = 1733918400123;
  report.tier = "gold";
  report.patch = "14.23.1";
  report.rankedGamesScanned = 20;
  Card card;
  card.championId = 62;
  card.role = "JUNGLE";
  // 4.0 / 7 has no short decimal form, so the round trip below passes only if serialize_report
  // writes enough digits for parse_report to read back the same double.
  card.stats = Stats{7, 4, 4.0 / 7, 3.25, 612.5, 1.1, 6.0, 402.75, 0.55, 7.0};
  card.bench = Bench{"gold", 0.512, 2.8, 1234};
  // The fourth trend figure is none and must be written as null; -3.0 and 0.0 check that the sign
  // and the ".0" of whole-number doubles survive.
  card.trend = Trend{5, 2, 12.5, std::nullopt, -3.0, 0.0, 1.0, 2.0, 3.0};
  // The card's Vexa has no tilt but a tiltNote, and the report's Vexa below has the reverse, so
  // both optional branches are exercised each way.
  card.vexa = Vexa{62.0, {Area{"fighting", "Fighting", 71.0}}, 7, std::nullopt, "Not enough games"};
  card.vexaGames = 7;
  report.cards.push_back(card);
  report.notes = {"op.gg average for Wukong unavailable (op.gg unavailable (timed out))."};
  report.vexa = Vexa{58.0, {}, 20, Tilt{12.5, 4, 6, "You drop after losses."}, std::nullopt};
  report.vexaGames = 20;
  return report;
}

TEST(StoredReport, WritesCompactRecordOrderAndReadsItBack) {
  const Report report = sample_report();
  const std::string text = serialize_report(report);
  // rfind(..., 0) == 0 is a prefix test: the text must start with exactly these fields, in this
  // order and with no spaces.
  EXPECT_EQ(text.rfind(R"({"updatedAt":1733918400123,"tier":"gold","patch":"14.23.1","rankedGamesScanned":20,"cards":[)", 0), 0u);
  EXPECT_NE(text.find(R"("bench":{"tier":"gold","winRate":0.512,"kda":2.8,"games":1234})"), std::string::npos);
  // An absent optional is written as an explicit null rather than left out, and -3.0 keeps its
  // ".0".
  EXPECT_NE(text.find(R"("kda":12.5,"dmgMin":null,"visionMin":-3.0)"), std::string::npos);
  EXPECT_NE(text.find(R"("vexa":{"overall":62.0,"areas":[{"key":"fighting","name":"Fighting","score":71.0}],"games":7,"tilt":null,"tiltNote":"Not enough games"})"), std::string::npos);
  // The whole Report is compared, so every field, including 4.0 / 7, must come back bit for bit.
  EXPECT_EQ(parse_report(text), report);
}

TEST(StoredReport, ReaderAcceptsOlderFilesAndRefusesDamagedOnes) {
  bj::value doc = json::to_value(sample_report());
  // Each call edits a fresh copy of the full sample, so every damaged case differs from a good
  // file by one change only.
  auto without = [&](auto&& edit) {
    bj::value copy = doc;
    edit(copy.as_object());
    return json::write(copy);
  };
  // No vexaGames anywhere reads 0; absent optional values read as none.
  auto older = parse_report(without([](bj::object& r) {
    r.erase("vexaGames");
    r.erase("vexa");
    auto& card = r["cards"].as_array()[0].as_object();
    card.erase("vexaGames");
    card.erase("bench");
    // Dropping a field nested inside trend checks that absence is accepted below the top level
    // too.
    card["trend"].as_object().erase("kda");
  }));
  ASSERT_TRUE(older);
  EXPECT_EQ(older->vexaGames, 0u);
  EXPECT_EQ(older->cards[0].vexaGames, 0u);
  EXPECT_FALSE(older->vexa);
  EXPECT_FALSE(older->cards[0].bench);
  EXPECT_FALSE(older->cards[0].trend->kda);

  // The cases are a missing notes array, a tier of the wrong type, a missing required number
  // inside stats, trailing text after valid JSON, and an array where an object belongs. Each must
  // read as none, never as a partial report.
  const std::string damaged[] = {
      without([](bj::object& r) { r.erase("notes"); }),
      without([](bj::object& r) { r["tier"] = 3; }),
      without([](bj::object& r) { r["cards"].as_array()[0].as_object()["stats"].as_object().erase("kp"); }),
      json::write(doc) + "x",
      "[]",
  };
  for (const auto& text : damaged) EXPECT_FALSE(parse_report(text)) << text;
  // Whitespace around the document is accepted; only trailing non-space text is refused.
  EXPECT_TRUE(parse_report(" " + json::write(doc) + "\n "));
}

TEST(StoredReport, FileIsNamedByTheSanitisedPuuid) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"abc-DEF_09.x", "abc-DEF_09.x"},
      {"a/b:c d\xC3\xA9" "e", "abcde"},
      {"/: \xC3\xA9", ""},
  };
  // As the cases show, letters, digits, '-', '_' and '.' are kept, while '/', ':', spaces and the
  // UTF-8 bytes of "é" are dropped: "a/b:c dé" + "e" gives "abcde". Input with nothing kept gives
  // an empty name.
  for (const auto& c : cases) EXPECT_EQ(sanitize_file_name(c.text), c.name) << c.text;

  testing::TempDir dir;
  const auto folder = dir.path() / "performance";
  // Writing under "pu/1:x" and reading under "pu1x" reach the same file because both pass through
  // the same sanitising.
  ASSERT_TRUE(write_performance_file(folder, "pu/1:x", sample_report()));
  EXPECT_TRUE(stdfs::exists(folder / "pu1x.json"));
  EXPECT_EQ(read_performance_file(folder, "pu1x"), sample_report());
  EXPECT_FALSE(read_performance_file(folder, "other"));
  // "/" sanitises to an empty name, so its file is ".json". It holds broken JSON, and reading it
  // must give none.
  ASSERT_TRUE(fs::write_file(folder / ".json", "{"));
  EXPECT_FALSE(read_performance_file(folder, "/"));
}

TEST(RankedIds, FileDropsDotsAndSlashesAndHoldsACompactArray) {
  // Unlike report names, '.' is dropped here as well: "pu.1/2-a_B" becomes "pu12-a_B.json".
  EXPECT_EQ(ranked_ids_file_name("pu.1/2-a_B"), "pu12-a_B.json");
  testing::TempDir dir;
  const auto folder = dir.path() / "ranked_ids";
  // An empty list still creates the folder and writes "[]".
  write_ranked_ids(folder, "pu.1", {});
  EXPECT_EQ(fs::read_file(folder / "pu1.json").value(), "[]");
  write_ranked_ids(folder, "pu.1", {"EUW1_2", "EUW1_1"});
  EXPECT_EQ(fs::read_file(folder / "pu1.json").value(), R"(["EUW1_2","EUW1_1"])");
  // A folder that cannot be made is no error.
  ASSERT_TRUE(fs::write_file(dir.path() / "blocked", ""));
  // "blocked" is a plain file, so the folder cannot be created; the test passes as long as this
  // call returns normally.
  write_ranked_ids(dir.path() / "blocked", "pu", {"EUW1_1"});
}

TEST(PerfPlayerReader, ReadsTheObjectOrTheArrayOfThreeTexts) {
  const PerfPlayer expected{"euw1", "pu-1", "Name#TAG"};
  // The object form is matched by key, in any order and ignoring extra keys; the array form by
  // position: platform, puuid, label.
  for (const char* text : {R"({"label":"Name#TAG","puuid":"pu-1","platform":"euw1","extra":1})",
                           R"(["euw1","pu-1","Name#TAG"])"}) {
    auto player = read_perf_player(bj::parse(text));
    ASSERT_TRUE(player) << text << ": " << player.error();
    EXPECT_EQ(std::tie(player->platform, player->puuid, player->label),
              std::tie(expected.platform, expected.puuid, expected.label));
  }
  // The refused forms are a missing label, a non-string puuid, arrays of two or four items, a
  // non-string item, and a bare string.
  for (const char* text : {R"({"puuid":"pu-1","platform":"euw1"})", R"({"puuid":1,"platform":"euw1","label":""})",
                           R"(["euw1","pu-1"])", R"(["euw1","pu-1","x","y"])", R"(["euw1",2,"x"])", R"("pu-1")"})
    EXPECT_FALSE(read_perf_player(bj::parse(text))) << text;
}

TEST(BenchCache, FileFormatAndItsDamagedForms) {
  BenchMap map;
  map["Darius|top|gold"] = Bench{"gold", 0.5, 2.0, 1200};
  map["Ahri|mid|gold"] = std::nullopt;
  // Darius was inserted first, yet Ahri is written first, so keys come out sorted; a none entry is
  // written as null.
  EXPECT_EQ(serialize_bench_map(map),
            R"({"Ahri|mid|gold":null,"Darius|top|gold":{"tier":"gold","winRate":0.5,"kda":2.0,"games":1200}})");
  EXPECT_EQ(serialize_bench_map({}), "{}");
  EXPECT_EQ(parse_bench_map(serialize_bench_map(map)), map);
  // Figures that Boost.JSON's own parser reads one ulp off come back exactly.
  map["Zed|mid|gold"] = Bench{"gold", 0.46413250549072915, 9.760355075735633, 40};
  EXPECT_EQ(parse_bench_map(serialize_bench_map(map)), map);

  // A repeated key is accepted and the later value wins, so null is replaced by the object. The
  // integer winRate 1 reads as 1.0.
  auto twice = parse_bench_map(R"({"k":null,"k":{"tier":"gold","winRate":1,"kda":2.5,"games":3}})");
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->at("k"), (Bench{"gold", 1.0, 2.5, 3}));
  // The refused inputs are a non-object, a bench missing fields, a fractional games count,
  // trailing text, a value that is neither null nor an object, and empty input.
  for (const char* text : {"[]", R"({"k":{"tier":"gold"}})", R"({"k":{"tier":"gold","winRate":1,"kda":2,"games":1.5}})",
                           R"({"k":null} x)", R"({"k":3})", ""})
    EXPECT_FALSE(parse_bench_map(text)) << text;
}

TEST(BenchCache, SaveKeepsOnlyTheCurrentVersionBesideOurTemporaries) {
  testing::TempDir dir;
  const auto folder = dir.path() / "benchmarks";
  // The folder holds an older patch's file, a non-JSON file, a temporary of the current patch and
  // a subfolder.
  stdfs::create_directories(folder / "sub");
  for (const char* name : {"14.22.1.json", "notes.txt", "14.23.1.json.tmp-abc123"})
    ASSERT_TRUE(fs::write_file(folder / name, "{}"));
  BenchMap map{{"Darius|top|gold", std::nullopt}};
  save_bench_cache(folder, "14.23.1", map);
  std::vector<std::string> names;
  for (const auto& entry : stdfs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // After the save, the older patch's file and notes.txt are gone, while the current temporary and
  // the subfolder remain.
  EXPECT_EQ(names, (std::vector<std::string>{"14.23.1.json", "14.23.1.json.tmp-abc123", "sub"}));
  EXPECT_EQ(load_bench_cache(folder, "14.23.1"), map);
  // The removed patch loads as an empty map, not as a failure.
  EXPECT_TRUE(load_bench_cache(folder, "14.22.1").empty());
}

TEST(BenchStore, EveryCallerIsAnsweredItsOwnPatchWhilePatchesInterleave) {
  testing::TempDir dir;
  const auto folder = dir.path() / "benchmarks";
  stdfs::create_directories(folder);
  const std::string patches[] = {"14.22.1", "14.23.1"};
  const BenchMap maps[] = {{{"Ahri|mid|gold", Bench{"gold", 0.5, 2.0, 100}}}, {{"Darius|top|gold", std::nullopt}}};
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(fs::write_file(folder / (patches[i] + ".json"), serialize_bench_map(maps[i])));

  // The patches take turns in memory while callers of both run at once on
  // several workers; none may be answered the other patch's map.
  Runtime runtime(4, 4);
  // A single store is shared by every call, so the two patches must take turns in its memory.
  auto store = std::make_shared<BenchStore>(folder);
  for (int round = 0; round < 50; ++round) {
    std::vector<std::future<BenchMap>> answers;
    // Even calls ask for 14.22.1 and odd calls for 14.23.1: 16 calls per round over 50 rounds, all
    // in flight together.
    for (int call = 0; call < 16; ++call)
      answers.push_back(
          boost::asio::co_spawn(runtime.io(), store->entries(runtime, patches[call % 2]), boost::asio::use_future));
    for (int call = 0; call < 16; ++call) {
      // The 10 s bound makes a hang fail the test instead of blocking it.
      ASSERT_EQ(answers[call].wait_for(10s), std::future_status::ready);
      ASSERT_EQ(answers[call].get(), maps[call % 2]) << "round " << round << ", call " << call;
    }
  }
}

TEST(OpggAverage, PicksTheFirstPositionOfTheLaneAndReadsItsStats) {
  const struct {
    const char* lane;
    const char* positions;
    std::optional<OpggAverage> expected;
  } cases[] = {
      {"mid", R"([{"name":"TOP","stats":{"kda":9,"play":9,"win_rate":0.9}},{"name":"middle","stats":{"kda":3,"play":100,"win_rate":0.5}}])",
       OpggAverage{0.5, 3.0, 100}},
      {"mid", R"([{"name":"MIDDLE","stats":{"play":7}},{"name":"MID","stats":{"play":8}}])", OpggAverage{0, 0, 7}},
      {"adc", R"([{"name":"bottom","stats":{"kda":2.5,"play":12.5,"win_rate":0.48}}])", OpggAverage{0.48, 2.5, 0}},
      {"support", R"([{"name":"UTILITY","stats":"n/a"}])", OpggAverage{0, 0, 0}},
      {"jungle", R"([{"name":"JUNGLE"}])", std::nullopt},
      {"top", R"([{"name":"JUNGLE","stats":{"play":1}}])", std::nullopt},
      {"top", R"({"name":"TOP"})", std::nullopt},
  };
  for (const auto& c : cases) {
    // Each case is wrapped as data.summary.positions, where the reader looks for the positions.
    auto answer = bj::parse(std::string(R"({"data":{"summary":{"positions":)") + c.positions + "}}}");
    auto average = read_opgg_average(answer, c.lane);
    ASSERT_EQ(average.has_value(), c.expected.has_value()) << c.positions;
    if (!average) continue;
    EXPECT_EQ(std::tie(average->winRate, average->kda, average->games),
              std::tie(c.expected->winRate, c.expected->kda, c.expected->games))
        << c.positions;
  }
}

TEST(RefreshProgress, EventsAtMostEvery300msAndAlwaysForTheLastGame) {
  // t0 sits an hour past the clock's epoch, so the -5 ms case is still a valid time point.
  const Clock::time_point t0{std::chrono::hours(1)};
  const struct {
    std::chrono::milliseconds since;
    std::uint64_t done;
    bool due;
  } cases[] = {{0ms, 1, false}, {299ms, 5, false}, {300ms, 5, true}, {-5ms, 5, false}, {0ms, 10, true}};
  for (const auto& c : cases) EXPECT_EQ(progress_due(t0, t0 + c.since, c.done, 10), c.due) << c.since.count();
}

}  // namespace
}  // namespace tarnwick::performance_files_test
