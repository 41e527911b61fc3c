// The two command-line self-tests: their report lines and files, byte for
// byte, against a fake League client and a fake Data Dragon.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/run_app.hpp"
#include "fs/files.hpp"
#include "core/json/json.hpp"
#include "peers/fake_league_client_imports.hpp"
#include "runtime/runtime.hpp"
#include "selftest/client_import_ops.hpp"
#include "selftest/debug_render.hpp"
#include "selftest/lcu_selftest.hpp"
#include "selftest/opgg_selftest.hpp"
#include "peers/fake_opgg.hpp"
#include "support/lcu_fixture.hpp"

namespace tarnwick::selftest_test {
namespace {

using test::FakeLeagueClient;
using test::PeerServer;
using test::Reply;
using test::TestCertificates;
using testing::TempDir;
namespace bj = boost::json;

// A League client whose rune pages, current page and item-set document the
// self-test's requests really change, run with the program's own imports.
class LcuSelftestTest : public ::testing::Test {
 protected:
  // The lockfile in install lets the self-test find the fake client. Page 13 carries the
  // self-test's own page name, so it acts as a leftover from an earlier run. Page 12 is a program
  // page that must survive. The program item set for champion 1 must be back after the item set
  // test.
  LcuSelftestTest() {
    client.write_lockfile(install.path());
    model.set_pages(R"([{"id":11,"name":"Mine","isDeletable":true},
        {"id":12,"name":"Tarnwick · Ahri","isDeletable":true},
        {"id":13,"name":"Tarnwick · selftest","isDeletable":true}])");
    model.set_current_page(11);
    model.set_item_sets(77, R"({"accountId":77,"timestamp":1,"itemSets":[
        {"title":"My own","associatedChampions":[1]},
        {"title":"Tarnwick Annie","associatedChampions":[1],"uid":"tarnwick-1"},
        {"title":"Tarnwick Ahri","associatedChampions":[103]}]})");
    ddragon.on("GET", "/api/versions.json", Reply::json(R"(["14.23.1","14.22.1"])"));
    ddragon.on("GET", "/cdn/14.23.1/data/en_US/runesReforged.json", Reply::json(testing::lcu_fixture("runesReforged.json")));
    config.dataDragonBase = ddragon.base_url();
  }

  // Builds fresh import ops on each call and drives the whole self-test on the fixture's runtime,
  // returning its report lines.
  std::vector<std::string> run() {
    auto ops = make_client_import_ops();
    return runtime.block_on(run_lcu_selftest(selftest_config(config), *ops));
  }
  // DELETE paths in request order, across every run the fixture has made.
  std::vector<std::string> deleted() const {
    std::vector<std::string> paths;
    for (const auto& r : client.rest_requests())
      if (r.method == "DELETE") paths.emplace_back(r.path());
    return paths;
  }
  // Titles of account 77's item sets in document order, which shows both what was removed and
  // where restored sets went.
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    auto document = model.item_sets(77);
    for (const auto& s : document.at("itemSets").as_array()) out.emplace_back(s.at("title").as_string());
    return out;
  }

  // Declaration order matters: client needs certs, model needs client, and config reads certs and
  // install. These members must stay declared before the members that use them.
  TestCertificates certs;
  TempDir install;
  FakeLeagueClient client{certs};
  test::FakeClientImports model{client};
  PeerServer ddragon;
  Config config = testing::lcu_config(certs, install.path());
  Runtime runtime{2, 1};
};

const std::vector<std::string> kCompleteRun = {"connected: platform=euw1 puuid_present=true", "rune page import: OK",
                                              "item set import: OK",
                                              "cleanup: 0 test rune pages left, 0 test item sets left",
                                              "original rune page re-selected: true"};

// The last POST is the test page, deleted again as id 1000 after the leftover 13. Tarnwick Annie
// now comes last, so the restored set was written back after the others. A timestamp above 1 shows
// the document was rewritten.
TEST_F(LcuSelftestTest, ACompleteRunCleansUpAndRestores) {
  EXPECT_EQ(run(), kCompleteRun);
  std::string posted;
  for (const auto& r : client.rest_requests())
    if (r.method == "POST") posted = r.body;
  EXPECT_EQ(posted, R"({"current":true,"name":"Tarnwick · selftest","primaryStyleId":8100,)"
                    R"("selectedPerkIds":[8112,8126,8138,8135,8306,8313,5008,5008,5011],"subStyleId":8300})");
  // The old leftover and the new test page go; the program's other page stays.
  EXPECT_EQ(deleted(), (std::vector<std::string>{"/lol-perks/v1/pages/13", "/lol-perks/v1/pages/1000"}));
  EXPECT_EQ(json::write(model.pages()), R"([{"id":11,"name":"Mine","isDeletable":true},)"
                                        R"({"id":12,"name":"Tarnwick · Ahri","isDeletable":true}])");
  // The player's own program set for champion 1 is back; nothing else changed.
  EXPECT_EQ(titles(), (std::vector<std::string>{"My own", "Tarnwick Ahri", "Tarnwick Annie"}));
  EXPECT_GT(model.item_sets(77).at("timestamp").as_int64(), 1);
  EXPECT_EQ(model.current_page(), 11);
}

// With the owned count at 3 the rune import is skipped, yet the run still reports all five lines
// and deletes only the leftover page.
TEST_F(LcuSelftestTest, WithoutAFreePageTheImportIsSkipped) {
  model.set_owned_page_count(3);
  auto lines = run();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "rune page import: SKIPPED (no free rune page slot and no Tarnwick page to reuse)");
  EXPECT_EQ(lines[3], "cleanup: 0 test rune pages left, 0 test item sets left");
  EXPECT_EQ(deleted(), std::vector<std::string>{"/lol-perks/v1/pages/13"});  // only the leftover test page
  EXPECT_EQ(titles(), (std::vector<std::string>{"My own", "Tarnwick Ahri", "Tarnwick Annie"}));
}

// Each broken Data Dragon answer ends the run right after the connection line. The cases are a
// version that is not a string, no version at all, runes that are not a list of trees with slots,
// and a fractional rune id in the primary slot.
TEST_F(LcuSelftestTest, DataDragonProblemsEndTheRunAfterTheFirstLine) {
  struct Case {
    const char* versions;
    const char* runes;
    const char* error;
  };
  const Case cases[] = {
      {"[14]", "[]", "FAIL: no version"},
      {"[]", "[]", "FAIL: no version"},
      {R"(["14.23.1"])", R"({"a":1})", "FAIL: bad runes"},
      {R"(["14.23.1"])", R"([{"id":8100}])", "FAIL: bad runes"},
      {R"(["14.23.1"])", R"([{"id":8100,"slots":[{"runes":[{"id":8005.0}]}]},{"id":8300}])", "FAIL: bad primary slot"},
  };
  for (const auto& c : cases) {
    ddragon.on("GET", "/api/versions.json", Reply::json(c.versions));
    ddragon.on("GET", "/cdn/14.23.1/data/en_US/runesReforged.json", Reply::json(c.runes));
    EXPECT_EQ(run(), (std::vector<std::string>{"connected: platform=euw1 puuid_present=true", c.error}))
        << c.versions << " " << c.runes;
  }
}

// The report file holds the lines joined by newlines, with none after the last. A second run
// overwrites it, so losing the lockfile leaves only the single FAIL line.
TEST_F(LcuSelftestTest, ReportFilesAreWrittenByteForByte) {
  auto report = install.path() / "report.txt";
  run_selftest_mode({SelfTest::Lcu, report}, config);
  EXPECT_EQ(fs::read_file(report).value(),
            "connected: platform=euw1 puuid_present=true\n"
            "rune page import: OK\n"
            "item set import: OK\n"
            "cleanup: 0 test rune pages left, 0 test item sets left\n"
            "original rune page re-selected: true");
  EXPECT_EQ(json::write(model.pages()), R"([{"id":11,"name":"Mine","isDeletable":true},)"
                                        R"({"id":12,"name":"Tarnwick · Ahri","isDeletable":true}])");
  EXPECT_EQ(titles(), (std::vector<std::string>{"My own", "Tarnwick Ahri", "Tarnwick Annie"}));

  std::filesystem::remove(install.path() / "lockfile");
  run_selftest_mode({SelfTest::Lcu, report}, config);
  EXPECT_EQ(fs::read_file(report).value(), "FAIL: lockfile not found (is the League client running?)");
}

// cd makes the default report names land in the temp directory. TARNWICK_LEAGUE_DIR points the
// client search at an empty directory, so the LCU run can only fail, yet both switches exit 0.
TEST(SelfTestProgram, BothSwitchesWriteTheirDefaultReportsAndExitZero) {
  TempDir dir;
  std::string run_in_dir = "cd '" + dir.path().string() + "' && TARNWICK_LEAGUE_DIR='" + dir.path().string() + "' " +
                           TARNWICK_EXE;
  EXPECT_EQ(std::system((run_in_dir + " --lcu-selftest").c_str()), 0);
  EXPECT_EQ(fs::read_file(dir.path() / "lcu-selftest.txt").value(),
            "FAIL: lockfile not found (is the League client running?)");
  // The real op.gg address behind a proxy nobody listens on: no request
  // leaves the machine, and every line says op.gg could not be reached.
  std::string offline = "cd '" + dir.path().string() + "' && https_proxy=http://127.0.0.1:9 HTTPS_PROXY=http://127.0.0.1:9 " +
                        TARNWICK_EXE;
  EXPECT_EQ(std::system((offline + " --opgg-selftest").c_str()), 0);
  auto report = fs::read_file(dir.path() / "opgg-selftest.txt").value();
  std::vector<std::string> lines;
  // start <= size keeps a final empty piece, so a trailing newline would give six lines. "a\nb"
  // yields a and b, while "a\n" yields a and an empty line.
  for (std::size_t start = 0; start <= report.size();) {
    auto end = std::min(report.find('\n', start), report.size());
    lines.push_back(report.substr(start, end - start));
    start = end + 1;
  }
  const char* prefixes[] = {"Ahri mid ranked: ", "MonkeyKing jungle ranked: ", "Kaisa adc aram: ",
                            "MissFortune adc flex: ", "lane meta: "};
  ASSERT_EQ(lines.size(), 5u) << report;
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_TRUE(lines[i].starts_with(std::string(prefixes[i]) + "FAIL op.gg unavailable (")) << lines[i];
}

// Each tool answer is text that declares classes by their field names and then builds one value
// from them. The MONKEYKING answer is flagged as an error and comes out as "FAIL op.gg: ...". The
// empty list for KAISA reads as no data.
TEST(OpggSelftest, ReportsTheFakeOpggsAnswersByteForByte) {
  test::FakeOpggMcp opgg;
  auto champion_is = [](const char* key) {
    return [key](const bj::value& args) { return args.at("champion") == key; };
  };
  opgg.tool("lol_get_champion_analysis", champion_is("AHRI"), test::ToolAnswer{R"(class Answer: data
class Data: summary, runes, summoner_spells, starter_items, core_items, fourth_items, skills, skill_masteries, weak_counters, strong_counters, counters_meta
class Summary: average_stats
class Avg: tier
class Runes: primary_page_id, primary_rune_ids, secondary_rune_ids, stat_mod_ids
class Choice: ids
class Skills: order
class Counter: champion_id
class Meta: message
Answer(Data(Summary(Avg(2)), Runes(8100, [8112, 8139, 8138, 8135], [8345, 8347], [5008, 5008, 5001]), Choice([4, 14]), Choice([1056, 2003, 2003]), Choice([3020, 6655]), [Choice([3089]), Choice([3157])], Skills(["Q", "W", "E", "Q"]), Choice(["Q", "W", "E"]), [Counter(238), Counter(7)], [Counter(1)], Meta("Hard \"lane\"")))
)"});
  opgg.tool("lol_get_champion_analysis", champion_is("MONKEYKING"), test::ToolAnswer{"champion not found", true});
  opgg.tool("lol_get_champion_analysis", champion_is("KAISA"), test::ToolAnswer{"[]"});
  opgg.tool("lol_get_champion_analysis", champion_is("MISSFORTUNE"),
            test::ToolAnswer{"class A: data\nclass D: core_items\nclass Choice: ids\nA(D(Choice([])))"});
  opgg.tool("lol_list_lane_meta_champions", R"(class A: data
class D: positions
class P: top, mid
class Row: champion, tier, rank
A(D(P([Row("Garen", 1, 1)], [Row("Ahri", 1, 2), Row("Zed", 2, 5)]))))");

  TempDir dir;
  Config config = testing::hermetic_config();
  config.opggMcpUrl = opgg.url();
  run_selftest_mode({SelfTest::Opgg, dir.path() / "opgg.txt"}, config);
  // Counts in the Ahri line are list lengths: perks=9 from 4+2+3 ids, starter=3 items, 4th=2
  // choices, skills=4. Tier and rank 1 and 2 of the mid Ahri row give "t1 #2".
  EXPECT_EQ(fs::read_file(dir.path() / "opgg.txt").value(),
            "Ahri mid ranked: tier=Some(2) runes=8100 perks=9 spells=[4, 14] starter=3 core=Some([3020, 6655]) 4th=2 "
            "skills=4 max=[\"Q\", \"W\", \"E\"] weak=2 strong=1 note=Some(\"Hard \\\"lane\\\"\")\n"
            "MonkeyKing jungle ranked: FAIL op.gg: champion not found\n"
            "Kaisa adc aram: FAIL op.gg returned no data for this champion and lane\n"
            "MissFortune adc flex: tier=None runes=0 perks=0 spells=[] starter=0 core=Some([]) 4th=0 skills=0 max=[] "
            "weak=0 strong=0 note=None\n"
            "lane meta: 3 entries (top=1 jungle=0 mid=2 adc=0 support=0) first mid: Some(\"Ahri t1 #2\")");
  // One session for the whole run.
  EXPECT_EQ(opgg.count("initialize"), 1u);
  EXPECT_EQ(opgg.count("tools/call"), 5u);
}

// Answers build requests from builds in the order they are asked, recording each as
// champion/position/mode/id. A fifth build request would make at() throw.
class ScriptedOpgg final : public OpggSelftestSource {
 public:
  std::vector<Result<BuildFigures>> builds;
  Result<std::vector<LaneMetaFigures>> meta = std::vector<LaneMetaFigures>{};
  std::vector<std::string> asked;

  Task<Result<BuildFigures>> champion_build(std::string champion, std::string position, std::string mode,
                                            std::int64_t id) override {
    asked.push_back(champion + "/" + position + "/" + mode + "/" + std::to_string(id));
    auto answer = builds.at(asked.size() - 1);
    co_return answer;
  }
  Task<Result<std::vector<LaneMetaFigures>>> lane_meta() override { co_return meta; }
};

TEST(OpggSelftest, WritesOneLinePerRequest) {
  BuildFigures full;
  full.tier = 2;
  full.runes = 8100;
  full.perks = 9;
  full.spells = {4, 14};
  full.starter = 2;
  full.core = std::vector<std::int64_t>{3020, 6655};
  full.fourth = 3;
  full.skills = 18;
  full.max = {"Q", "E", "W"};
  full.weak = 5;
  full.strong = 4;
  full.note = "Patch \"14.23\"\n";
  // bare has an empty core list, printed Some([]), while a default BuildFigures has no core at
  // all, printed None.
  BuildFigures bare;
  bare.core = std::vector<std::int64_t>{};

  ScriptedOpgg source;
  source.builds = {fail("op.gg returned no data for this champion and lane"), full, bare, BuildFigures{}};
  // Only the lower-case "mid" entries count as mid, so MID Zed counts in the total of 5 but in no
  // lane. First mid is Ahri, the first listed mid entry, although Lux has the lower rank number 2.
  source.meta = std::vector<LaneMetaFigures>{{"top", "Garen", 1, 1}, {"mid", "Ahri", 2, 3}, {"MID", "Zed", 1, 1},
                                             {"mid", "Lux", 1, 2}, {"support", "Lulu", 3, 9}};
  Runtime runtime{1, 1};
  EXPECT_EQ(runtime.block_on(opgg_selftest_lines(source)),
            (std::vector<std::string>{
                "Ahri mid ranked: FAIL op.gg returned no data for this champion and lane",
                "MonkeyKing jungle ranked: tier=Some(2) runes=8100 perks=9 spells=[4, 14] starter=2 "
                "core=Some([3020, 6655]) 4th=3 skills=18 max=[\"Q\", \"E\", \"W\"] weak=5 strong=4 "
                "note=Some(\"Patch \\\"14.23\\\"\\n\")",
                "Kaisa adc aram: tier=None runes=0 perks=0 spells=[] starter=0 core=Some([]) 4th=0 skills=0 max=[] "
                "weak=0 strong=0 note=None",
                "MissFortune adc flex: tier=None runes=0 perks=0 spells=[] starter=0 core=None 4th=0 skills=0 max=[] "
                "weak=0 strong=0 note=None",
                "lane meta: 5 entries (top=1 jungle=0 mid=2 adc=0 support=1) first mid: Some(\"Ahri t2 #3\")",
            }));
  // The four build requests go out in a fixed order, with champion ids 103, 62, 145 and 21.
  EXPECT_EQ(source.asked, (std::vector<std::string>{"Ahri/mid/ranked/103", "MonkeyKing/jungle/ranked/62",
                                                    "Kaisa/adc/aram/145", "MissFortune/adc/flex/21"}));

  // An empty meta list and a failed one each change only the last line.
  source.asked.clear();
  source.meta = std::vector<LaneMetaFigures>{};
  EXPECT_EQ(runtime.block_on(opgg_selftest_lines(source)).back(),
            "lane meta: 0 entries (top=0 jungle=0 mid=0 adc=0 support=0) first mid: None");
  source.asked.clear();
  source.meta = fail("MCP session expired");
  EXPECT_EQ(runtime.block_on(opgg_selftest_lines(source)).back(), "lane meta: FAIL MCP session expired");
}

TEST(OpggSelftest, QuotesTextsLikeTheReportShowsThem) {
  EXPECT_EQ(render_quoted("a\"b\\c\td\re\x01\x7f" "\xC2\x85" "é"), "\"a\\\"b\\\\c\\td\\re\\u{1}\\u{7f}\\u{85}é\"");
  EXPECT_EQ(render_optional(std::optional<std::string>{}), "None");
}

}  // namespace
}  // namespace tarnwick::selftest_test
