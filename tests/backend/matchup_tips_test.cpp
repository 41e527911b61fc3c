// The matchup tips command: its limits, the class it chooses, op.gg's damage
// types (and their absence), the live data and the debug line.
#include <boost/json/value.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "fs/files.hpp"
#include "core/json/json.hpp"
#include "support/opgg_fixture.hpp"
#include "tips/build_class.hpp"

namespace tarnwick::matchup_tips_test {
namespace {

namespace bj = boost::json;
using testing::OpggFixture;

// The op.gg tool that answers damage types; tests register answers under it and count its calls.
constexpr const char* kAnalysis = "lol_get_champion_analysis";

// op.gg's damage type for one champion key.
void damage_type(OpggFixture& f, std::string key, const char* type) {
  // Answers only calls whose "champion" argument equals key; the body is op.gg's class notation
  // carrying the type.
  f.opgg.tool(kAnalysis,
              [key](const bj::value& args) { return args.at("champion") == key.c_str(); },
              test::ToolAnswer{std::string("class A: data\nclass D: damage_type\nA(D(\"") + type + "\"))"});
}

// buildItems defaults to an empty array, so a test gives only the champion and enemies.
bj::object tips_args(std::int64_t champion, bj::array enemies, bj::array build = {}) {
  return {{"championId", champion}, {"enemies", std::move(enemies)}, {"buildItems", std::move(build)}};
}

bj::value answer_of(OpggFixture& f, const bj::object& args) {
  auto r = f.call("get_matchup_tips", args);
  EXPECT_TRUE(r) << r.error();
  // A failed call yields a null value after the failed expectation.
  return r ? json::read_strict(*r).value() : bj::value();
}

TEST(MatchupTips, LimitsFailBeforeAnyRequest) {
  OpggFixture f;
  bj::array six = {1, 2, 3, 4, 5, 6}, items21;
  for (int i = 0; i < 21; ++i) items21.push_back(1001);
  // Six enemies is over the limit, with no request sent.
  EXPECT_EQ(f.call("get_matchup_tips", tips_args(103, six)).error(), "Too many champions or items");
  // Twenty-one build items is over the limit, with no request sent.
  EXPECT_EQ(f.call("get_matchup_tips", tips_args(103, {}, items21)).error(), "Too many champions or items");
  // Neither Data Dragon nor op.gg was asked: the limits are checked before any request.
  EXPECT_EQ(f.ddragon.server().requests().size() + f.opgg.server().requests().size(), 0u);

  items21.pop_back();
  // Five enemies and twenty items pass, so both limits are inclusive.
  EXPECT_TRUE(f.call("get_matchup_tips", tips_args(103, {1, 2, 3, 4, 5}, items21)));
  // Champion 7 is refused as unknown.
  EXPECT_EQ(f.call("get_matchup_tips", tips_args(7, {})).error(), "Unknown champion");
}

TEST(MatchupTips, WithoutOpggTheChampionTypeDecides) {
  OpggFixture f;
  f.opgg.fail_next_initialize(test::Reply::json("{}", 503));  // then every tool answers isError
  struct Case {
    std::int64_t champion;
    const char* cls;
  };
  // With op.gg failing and no build, the class comes from the champion's type alone, e.g. 54 gives
  // tank.
  for (auto c : {Case{62, "ad"}, Case{103, "ap"}, Case{54, "tank"}, Case{16, "ap"}, Case{222, "ad"}}) {
    auto v = answer_of(f, tips_args(c.champion, {16, 350}));
    EXPECT_EQ(v.at("class"), c.cls) << c.champion;
    EXPECT_EQ(v.at("classReason"), "champion type (no build)");
  }
}

TEST(MatchupTips, DamageTypesComeFromOpggForKnownEnemiesOnly) {
  OpggFixture f;
  damage_type(f, "GAREN", "AP");
  for (const char* key : {"AHRI", "VI", "DARIUS"}) damage_type(f, key, "AP");
  // 9999 is no champion: dropped without a request; Ahri twice gives two enemies.
  auto v = answer_of(f, tips_args(86, {103, 9999, 254, 103}));
  // Both tips keep the enemies' order and the duplicate; the reasons name them in that order.
  EXPECT_EQ(json::write(v),
            R"j({"class":"ap","classReason":"champion type (no build)","tips":[{"itemId":3102,"enemies":[103,254,103],)j"
            R"("reason":"Ahri, Vi and Ahri deal magic damage. Magic resist blocks some of it."},{"itemId":3111,)"
            R"("enemies":[103,254,103],"reason":"Ahri, Vi and Ahri can stun, root or slow you. These boots make that )"
            R"(wear off faster."}]})");
  // Garen, Ahri, Vi and Ahri again, all asked at once (so Ahri twice).
  EXPECT_EQ(f.opgg.tool_calls(kAnalysis), 4u);
  // Collects every tools/call's arguments to check one exact request: ranked, en_US, mid, only
  // data.damage_type.
  std::vector<std::string> sent;
  for (const auto& call : f.opgg.calls("tools/call"))
    sent.push_back(json::write(json::read_strict(call.body).value().at("params").at("arguments")));
  EXPECT_NE(std::ranges::find(sent, R"({"champion":"GAREN","desired_output_fields":["data.damage_type"],)"
                                    R"("game_mode":"ranked","lang":"en_US","position":"mid"})"),
            sent.end());
  // Repeated within the hour: no op.gg request at all.
  answer_of(f, tips_args(86, {103, 9999, 254, 103}));
  EXPECT_EQ(f.opgg.tool_calls(kAnalysis), 4u);
}

TEST(MatchupTips, LiveItemsDecideTheClassOnceTwoAreCompleted) {
  OpggFixture f;
  auto live = [](bj::array mine) {
    return bj::object{{"myItems", std::move(mine)}, {"enemies", bj::array{}}};
  };
  struct Case {
    bj::array mine;
    const char* cls;
    const char* reason;
  };
  const Case cases[] = {
      {{3089, 1001}, "ad", "keystone 8010 + 1 AD item"},                 // one completed: the planned build
      {{3089, 3157, 3020}, "ap", "keystone 8010 + 2 AP items (your items)"},
      {{}, "ad", "keystone 8010 + 1 AD item"},
  };
  for (const auto& c : cases) {
    auto args = tips_args(103, {}, {3031});
    args["keystone"] = 8010;
    args["live"] = live(c.mine);
    auto v = answer_of(f, args);
    EXPECT_EQ(v.at("class"), c.cls) << json::write(c.mine);
    EXPECT_EQ(v.at("classReason"), c.reason) << json::write(c.mine);
  }
  auto args = tips_args(103, {}, {});
  args["live"] = live({3089});
  // No keystone, no planned build and one live item: the reason says "(your items so far)".
  EXPECT_EQ(answer_of(f, args).at("classReason"), "1 AP item (your items so far)");
}

TEST(MatchupTips, LiveEnemiesSetTheThresholds) {
  OpggFixture f;
  // One live enemy: f = 0.4, so a single ordinary healer is enough.
  auto args = tips_args(103, {267});
  args["live"] = bj::object{{"myItems", bj::array{}},
                            {"enemies", bj::array{bj::object{{"championId", 267}, {"items", bj::array{3153}},
                                                             {"kills", 1}, {"deaths", 1}, {"assists", 0}, {"level", 9}}}}};
  auto v = answer_of(f, args);
  EXPECT_EQ(v.at("tips").at(0).at("reason"),
            "Nami heals a lot, partly from their items. This cuts their healing. Buy it early. Later, finish it into "
            "Morellonomicon.");
  // A live record missing a field is refused by the argument reader.
  args["live"].as_object()["enemies"].as_array()[0].as_object().erase("kills");
  auto refused = f.call("get_matchup_tips", args);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().starts_with("invalid args `live` for command `get_matchup_tips`: missing field `kills`"))
      << refused.error();
}

TEST(BuildClass, ItemsAndKeystones) {
  auto champions = json::read_strict(testing::opgg_fixture("champion.json")).value();
  auto items = json::read_strict(testing::opgg_fixture("item.json")).value();
  // Builds the item table from the op.gg champion and item fixtures; classify_build reads only
  // item_info.
  auto table = compact_static_data("14.23.1", champions, items, {}, {}).item_info;
  struct Case {
    std::optional<std::int64_t> keystone;
    std::vector<std::int64_t> items;
    std::optional<std::string> result;  // "class: reason"
  };
  const Case cases[] = {
      {8010, {3089}, "ap: keystone 8010 + 1 AP item"},
      {8010, {3089, 3031}, "ad: keystone 8010 + 1 AD item"},
      {8437, {}, "tank: keystone 8437"},
      {8369, {}, std::nullopt},
      {std::nullopt, {1001, 2003, 3340, 9999}, std::nullopt},  // boots, consumable, trinket, unknown
      {std::nullopt, {3165}, "ap: 1 AP item"},                 // SpellDamage and Health: AP only
      {std::nullopt, {6333, 3068, 3065}, "tank: 2 tank items"},  // Damage and Armor: AD only
      {0, {3031, 3036}, "ad: 2 AD items"},
  };
  for (const auto& c : cases) {
    auto got = classify_build(c.keystone, c.items, table);
    std::optional<std::string> shown;
    // Shown as "class: reason" so that a failed classification compares equal to nullopt.
    if (got) shown = std::string(class_text(got->first)) + ": " + got->second;
    EXPECT_EQ(shown, c.result);
  }
  // Empty tags give AD; a Tank tag wins over AP; Support follows a given damage type, else AP.
  EXPECT_EQ(champion_type_class({}, ""), BuildClass::AD);
  EXPECT_EQ(champion_type_class({"Tank"}, "AP"), BuildClass::Tank);
  EXPECT_EQ(champion_type_class({"Support"}, "AD"), BuildClass::AD);
  EXPECT_EQ(champion_type_class({"Support"}, ""), BuildClass::AP);
}

TEST(MatchupTips, TheDebugLineIsWrittenOnlyWhileTheSwitchExists) {
  OpggFixture f;
  auto cache = f.service.app.data_dir() / "cache";
  auto log = cache / "tips_debug.jsonl";
  auto args = tips_args(103, {16, 9999, 350}, {3089});
  args["laneOpponent"] = 16;
  answer_of(f, args);
  // Without the switch no log is written.
  EXPECT_FALSE(std::filesystem::exists(log));

  std::filesystem::create_directory(cache / "tips_debug.on");  // a folder counts too
  answer_of(f, args);
  args["live"] = bj::object{{"myItems", bj::array{3916}},
                            {"enemies", bj::array{bj::object{{"championId", 350}, {"items", bj::array{3089}},
                                                             {"kills", 0}, {"deaths", 0}, {"assists", 0}, {"level", 1}}}}};
  answer_of(f, args);
  // Removing the switch stops logging, so the fourth call adds nothing and the file has two lines.
  std::filesystem::remove(cache / "tips_debug.on");
  answer_of(f, args);

  auto text = fs::read_file(log).value();
  auto second = text.find('\n') + 1;
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  auto first = json::read_strict(text.substr(0, second)).value();
  auto live = json::read_strict(text.substr(second)).value();
  // "t" is a positive time stamp; it is erased from both lines because it varies.
  EXPECT_GT(first.at("t").as_int64(), 0);
  first.as_object().erase("t");
  live.as_object().erase("t");
  // 9999 stays in enemies but is missing from enemyItems; 3916 is tipped against Soraka only.
  EXPECT_EQ(json::write(first),
            R"({"champion":103,"enemies":[16,9999,350],"enemyItems":[["Soraka",[]],["Yuumi",[]]],"laneOpponent":16,)"
            R"("live":false,"myItems":[],"result":{"class":"ap","classReason":"1 AP item","tips":[{"enemies":[16],)"
            R"("itemId":3916,"reason":"Soraka heals a lot. This cuts their healing. Buy it early. Later, finish it )"
            R"(into Morellonomicon."}]}})");
  // The live line records Yuumi's live items and the player's own items.
  EXPECT_EQ(live.at("enemyItems"), (bj::array{bj::array{"Soraka", bj::array{}}, bj::array{"Yuumi", bj::array{3089}}}));
  EXPECT_EQ(live.at("myItems"), bj::array{3916});
  EXPECT_EQ(live.at("live"), true);
}

}  // namespace
}  // namespace tarnwick::matchup_tips_test
