// The two command-line self-tests: their report lines and files, byte for
// byte, against a fake League client and a fake Data Dragon.
#include <boost/json/value_from.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "app/run_app.hpp"
#include "fs/files.hpp"
#include "json/json.hpp"
#include "lcu/lcu_request.hpp"
#include "riot/value_rules.hpp"
#include "selftest/debug_render.hpp"
#include "selftest/lcu_selftest.hpp"
#include "selftest/opgg_selftest.hpp"
#include "peers/fake_opgg.hpp"
#include "support/lcu_fixture.hpp"

namespace tarnwick {
namespace {

namespace bj = boost::json;
using test::FakeLeagueClient;
using test::PeerServer;
using test::RecordedRequest;
using test::Reply;
using test::TestCertificates;
using testing::TempDir;

constexpr std::string_view kPrefix = "Tarnwick \xC2\xB7";

bool starts_with_text(const bj::value* v, std::string_view prefix, std::size_t longer_than) {
  return v && v->is_string() && v->get_string().size() > longer_than && v->get_string().starts_with(prefix);
}

// The client imports as the program defines them, reduced to what the
// self-test needs, over the real request routine.
class TestImports final : public ClientImportOps {
 public:
  bool no_free_page = false;

  std::vector<std::int64_t> app_rune_page_ids(const bj::value& pages) override {
    std::vector<std::int64_t> ids;
    if (pages.is_array())
      for (const auto& p : pages.get_array())
        if (starts_with_text(riot::member(p, "name"), kPrefix, 10))
          if (auto id = riot::exact_i64(riot::member(p, "id"))) ids.push_back(*id);
    return ids;
  }
  bool is_reusable_rune_page(const bj::value& page) override {
    const auto* deletable = riot::member(page, "isDeletable");
    return deletable && deletable->is_bool() && deletable->get_bool() &&
           starts_with_text(riot::member(page, "name"), kPrefix, 10);
  }
  bool is_app_item_set(const bj::value& set, std::int64_t champion) override {
    if (!starts_with_text(riot::member(set, "title"), "Tarnwick", 7)) return false;
    const auto* champions = riot::member(set, "associatedChampions");
    if (!champions || !champions->is_array()) return false;
    return std::ranges::any_of(champions->get_array(), [&](const bj::value& c) { return riot::exact_i64(&c) == champion; });
  }
  Task<Result<std::int64_t>> import_rune_page(const LcuLink& link, TestRunePage page, std::vector<std::int64_t>,
                                              bool current) override {
    if (no_free_page) co_return fail("NO_FREE_PAGE");
    bj::value body = {{"name", page.name},
                      {"primaryStyleId", page.primaryStyleId},
                      {"subStyleId", page.subStyleId},
                      {"selectedPerkIds", bj::value_from(page.perkIds)},
                      {"current", current}};
    auto made = co_await lcu_request(link, "POST", "/lol-perks/v1/pages", body);
    if (!made) co_return fail(made.error());
    co_return riot::int_rule(riot::member(*made, "id"));
  }
  Task<Result<std::vector<std::string>>> find_rune_page(const LcuLink& link) override {
    auto pages = co_await lcu_request(link, "GET", "/lol-perks/v1/pages");
    if (!pages) co_return fail(pages.error());
    std::vector<std::string> names;
    if (pages->is_array())
      for (const auto& p : pages->get_array()) names.push_back(riot::text_rule(riot::member(p, "name")));
    co_return names;
  }
  Task<Result<void>> write_item_set(const LcuLink& link, TestItemSet set) override {
    auto sets = co_await lcu_request(link, "GET", "/lol-item-sets/v1/item-sets/77/sets");
    if (!sets) co_return fail(sets.error());
    bj::array kept;
    for (auto& s : sets->at("itemSets").as_array())
      if (!is_app_item_set(s, set.championId)) kept.push_back(s);
    kept.push_back({{"title", set.title}, {"associatedChampions", {set.championId}}, {"uid", "tarnwick-1"}});
    sets->as_object()["itemSets"] = std::move(kept);
    auto put = co_await lcu_request(link, "PUT", "/lol-item-sets/v1/item-sets/77/sets", *sets);
    if (!put) co_return fail(put.error());
    co_return Result<void>{};
  }
  Task<Result<std::vector<std::string>>> find_item_set(const LcuLink& link) override {
    auto sets = co_await lcu_request(link, "GET", "/lol-item-sets/v1/item-sets/77/sets");
    if (!sets) co_return fail(sets.error());
    std::vector<std::string> titles;
    for (const auto& s : sets->at("itemSets").as_array()) titles.push_back(riot::text_rule(riot::member(s, "title")));
    co_return titles;
  }
};

// A League client with rune pages, a current page and an item-set document
// that the requests really change.
class LcuSelftestTest : public ::testing::Test {
 protected:
  LcuSelftestTest() {
    client.write_lockfile(install.path());
    client.json("GET", "/lol-summoner/v1/current-summoner",
                R"({"gameName":"Ann","tagLine":"EUW","puuid":"p-1","summonerId":77})");
    client.json("GET", "/riotclient/region-locale", R"({"region":"EUW"})");
    pages = json::read_strict(R"([{"id":11,"name":"Mine","isDeletable":true},
        {"id":12,"name":"Tarnwick · Ahri","isDeletable":true},
        {"id":13,"name":"Tarnwick · selftest","isDeletable":true}])").value().as_array();
    sets = json::read_strict(R"({"accountId":77,"timestamp":1,"itemSets":[
        {"title":"My own","associatedChampions":[1]},
        {"title":"Tarnwick Annie","associatedChampions":[1],"uid":"tarnwick-1"},
        {"title":"Tarnwick Ahri","associatedChampions":[103]}]})").value();
    auto locked = [this](auto f) {
      return [this, f](const RecordedRequest& r) {
        std::lock_guard lock(mutex);
        return f(r);
      };
    };
    client.on("GET", "/lol-perks/v1/pages", locked([this](const RecordedRequest&) { return Reply::json(json::write(pages)); }));
    client.on("POST", "/lol-perks/v1/pages", locked([this](const RecordedRequest& r) {
                posted = r.body;
                auto body = json::read_strict(r.body).value();
                bj::object page{{"id", 100}, {"name", body.at("name")}, {"isDeletable", true}};
                pages.push_back(page);
                if (body.at("current").as_bool()) current = 100;
                return Reply::json(json::write(page));
              }));
    client.on([](const RecordedRequest& r) { return r.method == "DELETE" && r.path().starts_with("/lol-perks/v1/pages/"); },
              locked([this](const RecordedRequest& r) {
                auto id = std::stoll(std::string(r.path().substr(20)));
                bj::array kept;
                for (auto& p : pages)
                  if (p.at("id").as_int64() != id) kept.push_back(p);
                pages = std::move(kept);
                deleted.push_back(id);
                return Reply::json("", 204);
              }));
    client.on("GET", "/lol-perks/v1/currentpage",
              locked([this](const RecordedRequest&) { return Reply::json(R"({"id":)" + std::to_string(current) + "}"); }));
    client.on("PUT", "/lol-perks/v1/currentpage", locked([this](const RecordedRequest& r) {
                current = std::stoll(r.body);
                return Reply::json("", 204);
              }));
    client.on("GET", "/lol-item-sets/v1/item-sets/77/sets",
              locked([this](const RecordedRequest&) { return Reply::json(json::write(sets)); }));
    client.on("PUT", "/lol-item-sets/v1/item-sets/77/sets", locked([this](const RecordedRequest& r) {
                sets = json::read_strict(r.body).value();
                return Reply::json("", 201);
              }));

    ddragon.on("GET", "/api/versions.json", Reply::json(R"(["14.23.1","14.22.1"])"));
    ddragon.on("GET", "/cdn/14.23.1/data/en_US/runesReforged.json", Reply::json(testing::lcu_fixture("runesReforged.json")));
    config.dataDragonBase = ddragon.base_url();
  }

  std::vector<std::string> run(ClientImportOps& ops) { return runtime.block_on(run_lcu_selftest(selftest_config(config), ops)); }

  std::mutex mutex;
  bj::array pages;
  bj::value sets;
  std::int64_t current = 11;
  std::string posted;
  std::vector<std::int64_t> deleted;

  TestCertificates certs;
  TempDir install;
  FakeLeagueClient client{certs};
  PeerServer ddragon;
  Config config = testing::lcu_config(certs, install.path());
  Runtime runtime{2, 1};
};

TEST_F(LcuSelftestTest, ACompleteRunCleansUpAndRestores) {
  TestImports ops;
  EXPECT_EQ(run(ops), (std::vector<std::string>{"connected: platform=euw1 puuid_present=true", "rune page import: OK",
                                                "item set import: OK",
                                                "cleanup: 0 test rune pages left, 0 test item sets left",
                                                "original rune page re-selected: true"}));
  EXPECT_EQ(posted, R"({"current":true,"name":"Tarnwick · selftest","primaryStyleId":8100,)"
                    R"("selectedPerkIds":[8112,8126,8138,8135,8306,8313,5008,5008,5011],"subStyleId":8300})");
  // The old leftover and the new test page go; the program's other page stays.
  EXPECT_EQ(deleted, (std::vector<std::int64_t>{13, 100}));
  EXPECT_EQ(json::write(pages), R"([{"id":11,"name":"Mine","isDeletable":true},)"
                                R"({"id":12,"name":"Tarnwick · Ahri","isDeletable":true}])");
  // The player's own program set for champion 1 is back; nothing else changed.
  std::vector<std::string> titles;
  for (const auto& s : sets.at("itemSets").as_array()) titles.push_back(std::string(s.at("title").as_string()));
  EXPECT_EQ(titles, (std::vector<std::string>{"My own", "Tarnwick Ahri", "Tarnwick Annie"}));
  EXPECT_GT(sets.at("timestamp").as_int64(), 1);
  EXPECT_EQ(current, 11);
}

TEST_F(LcuSelftestTest, WithoutAFreePageTheImportIsSkipped) {
  TestImports ops;
  ops.no_free_page = true;
  auto lines = run(ops);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "rune page import: SKIPPED (no free rune page slot and no Tarnwick page to reuse)");
  EXPECT_EQ(lines[3], "cleanup: 0 test rune pages left, 0 test item sets left");
  EXPECT_EQ(deleted, (std::vector<std::int64_t>{13}));  // only the leftover test page
}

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
  TestImports ops;
  for (const auto& c : cases) {
    ddragon.on("GET", "/api/versions.json", Reply::json(c.versions));
    ddragon.on("GET", "/cdn/14.23.1/data/en_US/runesReforged.json", Reply::json(c.runes));
    EXPECT_EQ(run(ops), (std::vector<std::string>{"connected: platform=euw1 puuid_present=true", c.error}))
        << c.versions << " " << c.runes;
  }
}

TEST_F(LcuSelftestTest, ReportFilesAreWrittenByteForByte) {
  // This build's imports are not there yet: the run says so and stops.
  auto report = install.path() / "report.txt";
  run_selftest_mode({SelfTest::Lcu, report}, config);
  EXPECT_EQ(fs::read_file(report).value(),
            "connected: platform=euw1 puuid_present=true\n"
            "rune page import: FAIL (client imports are not part of this build yet)\n"
            "FAIL: client imports are not part of this build yet");
  EXPECT_TRUE(deleted.empty());

  std::filesystem::remove(install.path() / "lockfile");
  run_selftest_mode({SelfTest::Lcu, report}, config);
  EXPECT_EQ(fs::read_file(report).value(), "FAIL: lockfile not found (is the League client running?)");
}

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
  Config config;
  config.opggMcpUrl = opgg.url();
  run_selftest_mode({SelfTest::Opgg, dir.path() / "opgg.txt"}, config);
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
  BuildFigures bare;
  bare.core = std::vector<std::int64_t>{};

  ScriptedOpgg source;
  source.builds = {fail("op.gg returned no data for this champion and lane"), full, bare, BuildFigures{}};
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
  EXPECT_EQ(source.asked, (std::vector<std::string>{"Ahri/mid/ranked/103", "MonkeyKing/jungle/ranked/62",
                                                    "Kaisa/adc/aram/145", "MissFortune/adc/flex/21"}));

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
}  // namespace tarnwick
