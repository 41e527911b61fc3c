// The static-data record's one JSON form: the writer and the strict reader.
#include <gtest/gtest.h>

#include "ddragon/static_data_json.hpp"
#include "core/json/json.hpp"
#include "peers/fake_ddragon.hpp"

namespace tarnwick::ddragon_record_test {
namespace {

// Builds the record for version 14.23.1 from the four fixture files, as the loader does from
// downloaded ones.
StaticData fixture_record() {
  auto read = [](const char* name) { return json::read_strict(test::ddragon_fixture(name)).value(); };
  return compact_static_data("14.23.1", read("champion.json"), read("item.json"), read("summoner.json"),
                             read("runesReforged.json"));
}

// A small record in text form, with the pieces the tests below vary.
std::string record_text(const std::string& item_info = R"({"1001":{"tags":["Boots"],"gold":300,"from":[],"desc":"Move"}})",
                        const std::string& trees = R"([{"id":8100,"rows":[[8112,8128],[8126]]}])",
                        const std::string& spells = R"("spells":{"4":{"id":"SummonerFlash","name":"Flash"}},)") {
  // The defaults give a valid record, and each argument swaps one piece. Because spells includes
  // its trailing comma, passing "" drops the spells key entirely.
  return R"({"version":"14.23.1","champions":{"266":{"id":"Aatrox","name":"Aatrox"}},"items":{"1001":"Boots"},)" +
         spells + R"("runes":{"8100":{"name":"Domination","icon":"perk-images/Styles/7200_Domination.png"}},)" +
         R"("trees":)" + trees + R"(,"champion_tags":{"266":["Fighter"]},"item_info":)" + item_info + "}";
}

TEST(StaticDataRecord, WritesCompactlyInFieldOrderAndReadsBackEqual) {
  StaticData record = fixture_record();
  ASSERT_FALSE(record.trees.empty());
  ASSERT_FALSE(record.item_info.empty());
  std::string text = write_static_data(record);
  // The text has no whitespace between tokens: it starts with the version and then the champions
  // object, and it holds no newline.
  EXPECT_TRUE(text.starts_with(R"({"version":"14.23.1","champions":{)"));
  EXPECT_EQ(text.find('\n'), std::string::npos);
  auto keys = json::read_strict(text).value().as_object();
  std::vector<std::string> order;
  for (const auto& member : keys) order.emplace_back(member.key());
  // Keys come out in this fixed order, not sorted.
  EXPECT_EQ(order, (std::vector<std::string>{"version", "champions", "items", "spells", "runes", "trees",
                                             "champion_tags", "item_info"}));
  EXPECT_EQ(read_static_data(text).value(), record);

  StaticData empty;
  // An empty record still writes every key, each holding an empty string, object or list.
  EXPECT_EQ(write_static_data(empty),
            R"({"version":"","champions":{},"items":{},"spells":{},"runes":{},"trees":[],"champion_tags":{},"item_info":{}})");
  EXPECT_EQ(read_static_data(write_static_data(empty)).value(), empty);
}

TEST(StaticDataRecord, ReadsWhatItMayAndDropsWhatItDoesNotKnow) {
  // The three later fields may be missing.
  auto bare = read_static_data(
      R"({"version":"1.1","champions":{},"items":{},"spells":{},"runes":{}})");
  ASSERT_TRUE(bare.has_value()) << bare.error();
  EXPECT_TRUE(bare->trees.empty() && bare->champion_tags.empty() && bare->item_info.empty());

  // Unknown keys at the top and inside an ItemInfo are skipped, and are gone
  // when the record is written again.
  std::string text = record_text(R"({"1001":{"tags":[],"gold":300,"from":[1],"desc":"d","plaintext":"x"}})");
  // Inserting at 1 places an unknown key, with nested values, right after the opening brace.
  text.insert(1, R"("extra":{"a":[1,{"b":2}]},)");
  // Whitespace after the closing brace is accepted.
  auto extra = read_static_data(text + " \n\t ");
  ASSERT_TRUE(extra.has_value()) << extra.error();
  EXPECT_EQ(extra->item_info.at("1001").gold, 300);
  auto rewritten = write_static_data(*extra);
  EXPECT_EQ(rewritten.find("extra"), std::string::npos);
  EXPECT_EQ(rewritten.find("plaintext"), std::string::npos);

  // A map key given twice keeps the later entry, even after an entry of the
  // wrong shape; an unknown key given twice is skipped like any other.
  auto repeated = read_static_data(record_text(
      R"({"1001":5,"1001":{"tags":[],"gold":1,"from":[],"desc":"","junk":1,"junk":2},"1001":{"tags":[],"gold":2,"from":[],"desc":""}})"));
  // Map entries may repeat, and the last one wins, even after a wrong-shaped 5. A repeated field
  // of a record or item is refused instead, as the next test shows.
  ASSERT_TRUE(repeated.has_value()) << repeated.error();
  EXPECT_EQ(repeated->item_info.size(), 1u);
  EXPECT_EQ(repeated->item_info.at("1001").gold, 2);
}

TEST(StaticDataRecord, RefusesMalformedTexts) {
  const std::string good = record_text();
  ASSERT_TRUE(read_static_data(good).has_value());
  struct Case {
    const char* what;
    std::string text;
  };
  // Replaces the first occurrence of from in the good text, and flags a pattern that is not found.
  auto with = [&](std::string from, std::string to) {
    std::string text = good;
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // Numbers must be plain integers that fit a signed 64-bit value. 9223372036854775808 is 2^63,
  // one past the largest such value. 3e2 and 300.0 are refused even though they equal 300.
  const Case cases[] = {
      {"gold with a fraction", with(R"("gold":300)", R"("gold":3.5)")},
      {"gold with an exponent", with(R"("gold":300)", R"("gold":3e2)")},
      {"gold written 300.0", with(R"("gold":300)", R"("gold":300.0)")},
      {"gold past 64 bits", with(R"("gold":300)", R"("gold":9223372036854775808)")},
      {"rows holding a text", with("[8126]", R"(["8126"])")},
      {"no spells", record_text(R"({})", "[]", "")},
      {"a Named without its name", with(R"("name":"Aatrox")", R"("title":"Aatrox")")},
      {"an ItemInfo without desc", with(R"(,"desc":"Move")", "")},
      {"version twice", with(R"({"version":"14.23.1",)", R"({"version":"14.23.1","version":"14.23.2",)")},
      {"a field twice in a Named", with(R"("name":"Aatrox")", R"("name":"Aatrox","name":"Aatrox")")},
      {"a field twice in a Tree", with(R"("id":8100,)", R"("id":8100,"id":8100,)")},
      {"a field twice in an ItemInfo", with(R"("gold":300,)", R"("gold":300,"gold":300,)")},
      {"items as a list", with(R"("items":{"1001":"Boots"})", R"("items":["Boots"])")},
      {"text after the object", good + " x"},
      {"a second object", good + "{}"},
      {"a list", "[" + good + "]"},
      {"not UTF-8", with("Boots\"}", "Bo\xff\xfets\"}")},
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 1)},
  };
  for (const auto& c : cases) EXPECT_FALSE(read_static_data(c.text).has_value()) << c.what;
}

}  // namespace
}  // namespace tarnwick::ddragon_record_test
