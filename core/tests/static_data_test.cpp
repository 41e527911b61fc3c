/*
 * Checks compact_static_data, which builds StaticData from four parsed files for champions, items,
 * summoner spells and rune trees. It keeps only entries whose fields have the expected shapes. The
 * file also checks clean_item_description, which turns item description markup into plain text of
 * at most 500 characters. Finally it checks the StaticData record form written and read through
 * json::write_record and json::read_record, using fixture files for realistic data and inline JSON
 * for each edge case.
 */
#include "core/static_data/static_data.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include "core_fixtures.hpp"
#include "core/json/describe.hpp"

namespace bj = boost::json;
namespace tarnwick::static_data_test {

using tarnwick::testing::fixture_json;

namespace {

StaticData from_fixtures() {
  return compact_static_data("14.23.1", fixture_json("champion.json"), fixture_json("item.json"),
                             fixture_json("summoner.json"), fixture_json("runesReforged.json"));
}

StaticData from_items(const char* data) {
  // Wraps the given object as the "data" member of the items file and leaves the other three files
  // null.
  return compact_static_data("1", bj::value(), bj::parse(std::string(R"({"data":)") + data + "}"), bj::value(),
                             bj::value());
}

}  // namespace

TEST(StaticData, BuildsFromDataDragonFiles) {
  StaticData s = from_fixtures();
  EXPECT_EQ(s.version, "14.23.1");
  EXPECT_EQ(s.champions.size(), 6u);
  // Champions are keyed by their key as text and hold the id and the display name.
  EXPECT_EQ(s.champions.at("62"), (Named{"MonkeyKing", "Wukong"}));
  EXPECT_EQ(s.champion_tags.at("103"), (std::vector<std::string>{"Mage", "Assassin"}));
  EXPECT_EQ(s.items.at("3006"), "Berserker's Greaves");
  EXPECT_EQ(s.item_info.at("3006").gold, 1100);
  EXPECT_EQ(s.item_info.at("3006").from, (std::vector<std::int64_t>{1001, 1042}));
  EXPECT_EQ(s.item_info.at("3006").tags, (std::vector<std::string>{"AttackSpeed", "Boots"}));
  // Descriptions pass through clean_item_description, so the markup becomes line breaks and
  // entities such as &amp; stay raw.
  EXPECT_EQ(s.item_info.at("2055").desc, "Active - Consume: Place a ward.\nLimited to 2.");
  EXPECT_EQ(s.item_info.at("6672").desc,
            "40 Attack Damage\n35% Attack Speed\nBring It Down: Every third attack deals bonus physical damage "
            "&amp; more.");
  EXPECT_EQ(s.spells.size(), 6u);  // special-mode spells are taken too
  EXPECT_EQ(s.spells.at("32"), (Named{"SummonerSnowball", "Mark"}));
  ASSERT_EQ(s.trees.size(), 2u);
  EXPECT_EQ(s.trees[0].id, 8100);
  EXPECT_EQ(s.trees[1].rows[0], (std::vector<std::int64_t>{8005, 8008, 8021, 8010}));
  EXPECT_EQ(s.runes.at("8000"), (Rune{"Precision", "perk-images/Styles/7201_Precision.png"}));
  EXPECT_EQ(s.runes.at("8010").name, "Conqueror");
  // The runes map holds each tree as well as its runes: 2 trees plus 12 and 13 runes.
  EXPECT_EQ(s.runes.size(), 2u + 12u + 13u);
}

TEST(StaticData, ChampionAndSpellEntriesUseTheNameRule) {
  // The name rule keeps a string as it is and writes a number as text (266 gives "266", 2.5 gives
  // "2.5"). A missing value drops the whole entry, tags included. Tag elements that are not
  // strings are skipped, a tags value that is not an array gives an empty list, and non-object
  // entries such as Junk are ignored.
  auto champions = bj::parse(R"({"data":{
      "Aatrox":{"key":266,"id":"Aatrox","name":"Aatrox","tags":["Fighter",3,"Tank"]},
      "Nameless":{"key":"1","id":"Nameless"},
      "Odd":{"key":"2","id":"Odd","name":2.5},
      "Tagless":{"key":"3","id":"Tagless","name":"Tagless","tags":"Mage"},
      "Junk":7}})");
  auto spells = bj::parse(R"({"data":{"A":{"key":"4","id":"SummonerFlash","name":"Flash"},
                                       "B":{"key":"4","id":"SummonerLater","name":"Later"},
                                       "C":{"id":"NoKey","name":"x"}}})");
  StaticData s = compact_static_data("1", champions, bj::value(), spells, bj::value());
  EXPECT_EQ(s.champions.at("266"), (Named{"Aatrox", "Aatrox"}));
  EXPECT_EQ(s.champion_tags.at("266"), (std::vector<std::string>{"Fighter", "Tank"}));
  EXPECT_FALSE(s.champions.contains("1"));
  EXPECT_FALSE(s.champion_tags.contains("1"));
  EXPECT_EQ(s.champions.at("2").name, "2.5");
  EXPECT_TRUE(s.champion_tags.at("3").empty());
  EXPECT_EQ(s.champions.size(), 3u);
  // Entries are visited in key order, so the later key ("B") wins.
  EXPECT_EQ(s.spells.at("4").id, "SummonerLater");
  EXPECT_EQ(s.spells.size(), 1u);
}

TEST(StaticData, ItemEntries) {
  // A "from" element must be a string holding a whole int64 with an optional sign, so "x12", "",
  // "+", the out-of-range value, the number 7 and "1 2" are dropped. Gold is read only from an
  // integer total and a description only from a string. An entry with no name stays out of items
  // but still gets item info, and even "junk" gets an empty ItemInfo.
  StaticData s = from_items(R"({
      "1":{"name":"Plain","gold":{"total":300},"from":["1001","x12","+3","-4","","+","99999999999999999999",7,"1 2"]},
      "2":{"gold":{"total":300.0},"description":5},
      "3":{"name":"No gold"},
      "4":"junk"})");
  EXPECT_EQ(s.item_info.at("1").from, (std::vector<std::int64_t>{1001, 3, -4}));
  EXPECT_EQ(s.item_info.at("1").gold, 300);
  EXPECT_FALSE(s.items.contains("2"));  // no name, but still item info
  EXPECT_EQ(s.item_info.at("2"), ItemInfo{});
  EXPECT_EQ(s.item_info.at("3").gold, 0);
  EXPECT_EQ(s.item_info.at("4"), ItemInfo{});
  EXPECT_EQ(s.items.size(), 2u);
  EXPECT_EQ(s.item_info.size(), 4u);
}

TEST(StaticData, RuneTrees) {
  // A tree without an id is left out of trees, but its runes are still added. Rows take only
  // integer ids, so 22.0 and "23" are missing from them while 24 stays. The runes map instead
  // needs a name and an icon and keys each rune by the name rule.
  auto runes = bj::parse(R"([
      {"key":"NoId","name":"No id","icon":"a.png","slots":[{"runes":[{"id":1,"name":"One","icon":"1.png"}]}]},
      {"id":2,"name":"Two","icon":"2.png","slots":[{"runes":[{"id":21,"name":"A","icon":"a"},{"id":22.0,"name":"B","icon":"b"},
          {"id":"23","name":"C","icon":"c"},{"id":24,"name":"D"}]},{},{"runes":[{"id":25,"name":"E","icon":"e"}]}]},
      {"id":3,"name":"Three","icon":"3.png"}])");
  StaticData s = compact_static_data("1", bj::value(), bj::value(), bj::value(), runes);
  ASSERT_EQ(s.trees.size(), 2u);
  EXPECT_EQ(s.trees[0].id, 2);
  // The slot without runes keeps its place as an empty row.
  using Rows = std::vector<std::vector<std::int64_t>>;
  EXPECT_EQ(s.trees[0].rows, (Rows{{21, 24}, {}, {25}}));
  EXPECT_EQ(s.trees[1], (Tree{3, {}}));
  EXPECT_EQ(s.runes.at("1").name, "One");  // a tree without id still adds its runes
  EXPECT_EQ(s.runes.at("22.0").name, "B");   // names and ids by the name rule
  EXPECT_EQ(s.runes.at("23").name, "C");
  EXPECT_FALSE(s.runes.contains("24"));     // no icon
  EXPECT_FALSE(s.runes.contains("NoId"));

  // The runes file must be an array, so an object holding a data array adds nothing while the
  // champions file is still read.
  StaticData objects = compact_static_data("1", fixture_json("champion.json"), bj::value(), bj::value(),
                                           bj::parse(R"({"data":[]})"));
  EXPECT_TRUE(objects.runes.empty());
  EXPECT_TRUE(objects.trees.empty());
  EXPECT_FALSE(objects.champions.empty());
}

TEST(StaticData, WrongShapedFilesContributeNothing) {
  // Each file has the wrong shape, so only the version survives.
  StaticData s = compact_static_data("v", bj::parse("[]"), bj::parse(R"({"data":[]})"), bj::value("x"),
                                     bj::parse("{}"));
  EXPECT_EQ(s, StaticData{.version = "v"});
}

TEST(ItemDescription, Cleaning) {
  struct Case { const char* html; const char* text; };
  // Tags are removed from the first '<' to the next '>', and text after an unclosed tag is
  // dropped. The tags br, li and any closing tag whose name begins with "stats" become line
  // breaks, matched without regard to case. Lines are trimmed of spaces, including non-ASCII ones,
  // runs of empty lines collapse, and entities are left undecoded.
  const Case cases[] = {
      {"<mainText><stats>+25 Move Speed</stats><br><br>Limited to 1.</mainText>", "+25 Move Speed\nLimited to 1."},
      {"a > b", "a > b"},
      {"<b>bold</b> text", "bold text"},
      {"one<B>two", "onetwo"},
      {"one<BR>two<br/>three<li>four<Li class=x>five", "one\ntwo\nthree\nfour\nfive"},
      {"x</Stats>y</statsx>z", "x\ny\nz"},
      {"<stat>a</stat>b", "ab"},
      {"  padded \u00a0\n\r\n\t\n last\u3000", "padded\nlast"},
      {"open <unclosed tag", "open"},
      {"<<br>x", "x"},
      {"&nbsp;kept &amp; raw", "&nbsp;kept &amp; raw"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(clean_item_description(c.html), c.text) << c.html;
}

TEST(ItemDescription, CapsAt500Characters) {
  std::string exactly(500, 'a');
  EXPECT_EQ(clean_item_description(exactly), exactly);
  // Above 500 characters, the first 497 are kept and "..." is appended, for 500 in total.
  EXPECT_EQ(clean_item_description(exactly + "b"), std::string(497, 'a') + "...");

  // Characters, not bytes: 501 two-byte letters become 497 of them and "...".
  std::string accents;
  for (int i = 0; i < 501; ++i) accents += "é";
  std::string expected;
  for (int i = 0; i < 497; ++i) expected += "é";
  EXPECT_EQ(clean_item_description(accents), expected + "...");
  std::string five_hundred;
  for (int i = 0; i < 500; ++i) five_hundred += "é";
  EXPECT_EQ(clean_item_description(five_hundred), five_hundred);
}

TEST(StaticDataRecord, RoundTripAndStoredForm) {
  StaticData s = from_fixtures();
  // Writing a record and reading it back gives an equal value.
  auto back = json::read_record<StaticData>(json::write_record(s));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, s);

  // Snake_case keys in field order.
  auto text = json::write_record(StaticData{.version = "1"});
  EXPECT_EQ(text, R"({"version":"1","champions":{},"items":{},"spells":{},"runes":{},"trees":[],)"
                  R"("champion_tags":{},"item_info":{}})");

  // The last three may be missing; unknown keys are skipped.
  auto lean = json::read_record<StaticData>(
      R"({"version":"1","champions":{},"items":{"1":"x"},"spells":{},"runes":{},"extra":[1]})");
  ASSERT_TRUE(lean) << lean.error();
  EXPECT_TRUE(lean->trees.empty() && lean->champion_tags.empty() && lean->item_info.empty());
  // An unknown key inside an item_info entry is also skipped.
  auto extra_inside = json::read_record<StaticData>(
      R"({"version":"1","champions":{},"items":{},"spells":{},"runes":{},
          "item_info":{"1":{"tags":[],"gold":1,"from":[],"desc":"","plaintext":"x"}}})");
  ASSERT_TRUE(extra_inside) << extra_inside.error();

  // Each text fails for one reason: a missing spells key, a fractional gold, a non-integer row id,
  // a champion without a name, a duplicate key, or a gold value beyond int64.
  const char* malformed[] = {
      R"({"version":"1","champions":{},"items":{},"runes":{}})",
      R"({"version":"1","champions":{},"items":{},"spells":{},"runes":{},
          "item_info":{"1":{"tags":[],"gold":3.5,"from":[],"desc":""}}})",
      R"({"version":"1","champions":{},"items":{},"spells":{},"runes":{},"trees":[{"id":1,"rows":[["x"]]}]})",
      R"({"version":"1","champions":{"1":{"id":"A"}},"items":{},"spells":{},"runes":{}})",
      R"({"version":"1","version":"2","champions":{},"items":{},"spells":{},"runes":{}})",
      R"({"version":"1","champions":{},"items":{},"spells":{},"runes":{},
          "item_info":{"1":{"tags":[],"gold":9223372036854775808,"from":[],"desc":""}}})",
  };
  for (const char* c : malformed) EXPECT_FALSE(json::read_record<StaticData>(c)) << c;
}

}  // namespace tarnwick::static_data_test
