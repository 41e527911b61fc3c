/*
 * Checks the readers that pull typed rows out of parsed JSON, namely choice rows, integer and
 * string lists, counter rows and entries found by position name. It also checks the request field
 * lists and the tool arguments. The readers are lenient: a missing key or a value of the wrong
 * type yields zero, an empty string or an empty list, never an error.
 */
#include "core/opgg/readers.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include "core/json/json.hpp"

namespace bj = boost::json;
namespace tarnwick::opgg_readers_test {


TEST(OpggChoices, RowFigures) {
  struct Case { const char* value; double win_rate; std::int64_t games; double pick_rate; };
  // The win rate is win over play and needs a positive numeric play. Games takes play only when it
  // is an int64, so 10.0 gives 0 games yet a 0.4 rate, and -3 is kept as games but gives a rate of
  // 0. A play of 2^63 parses as uint64, so it feeds the rate but not games. String figures are
  // ignored.
  const Case cases[] = {
      {R"({"play":0,"win":5})", 0, 0, 0},
      {R"({"win":5})", 0, 0, 0},
      {R"({"play":10,"win":4,"pick_rate":0.25})", 0.4, 10, 0.25},
      {R"({"play":10.0,"win":4})", 0.4, 0, 0},
      {R"({"play":-3,"win":4})", 0, -3, 0},
      {R"({"play":"10","win":4,"pick_rate":"x"})", 0, 0, 0},
      {R"({"play":9223372036854775808,"win":1})", 1.0 / 9223372036854775808.0, 0, 0},
  };
  for (const auto& c : cases) {
    ChoiceRow row = read_opgg_choices(bj::parse(c.value));
    EXPECT_DOUBLE_EQ(row.winRate, c.win_rate) << c.value;
    EXPECT_EQ(row.games, c.games) << c.value;
    EXPECT_DOUBLE_EQ(row.pickRate, c.pick_rate) << c.value;
  }
  // Only int64 elements are kept. The string, the double and the value above int64 range are
  // dropped.
  ChoiceRow ids = read_opgg_choices(bj::parse(R"({"ids":[1,"2",3.5,-4,18446744073709551615]})"));
  EXPECT_EQ(ids.ids, (std::vector<std::int64_t>{1, -4}));
  // A non-object value gives an empty row.
  ChoiceRow none = read_opgg_choices(bj::parse("[1,2]"));
  EXPECT_TRUE(none.ids.empty());
  EXPECT_EQ(none.games, 0);
}

TEST(OpggLists, IntAndStringLists) {
  // Array elements of the wrong type are skipped, and a key that is not an array gives an empty
  // list. json_string_list takes a pointer, and a null pointer also gives an empty list.
  bj::value v = bj::parse(R"({"order":["Q","W",3,null,"E"],"ids":[7,"x",8],"not":{}})");
  EXPECT_EQ(json_int_list(v, "ids"), (std::vector<std::int64_t>{7, 8}));
  EXPECT_TRUE(json_int_list(v, "not").empty());
  EXPECT_TRUE(json_int_list(bj::value(5), "ids").empty());
  EXPECT_EQ(json_string_list(&v, "order"), (std::vector<std::string>{"Q", "W", "E"}));
  EXPECT_TRUE(json_string_list(&v, "missing").empty());
  EXPECT_TRUE(json_string_list(nullptr, "order").empty());
}

TEST(OpggCounters, OneRowPerElement) {
  // Every array element yields a row, even the non-object 7, whose fields all stay zero or empty.
  // Fields of the wrong type fall back the same way, except that an integer my_win_rate of 1 still
  // reads as 1.0.
  bj::value v = bj::parse(R"([{"champion_id":64,"champion_name":"Lee Sin","my_win_rate":0.52,"play":120},7,
                              {"champion_id":1.0,"champion_name":5,"my_win_rate":1,"play":"3"}])");
  auto rows = read_opgg_counters(&v);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].championId, 64);
  EXPECT_EQ(rows[0].name, "Lee Sin");
  EXPECT_DOUBLE_EQ(rows[0].myWinRate, 0.52);
  EXPECT_EQ(rows[0].games, 120);
  EXPECT_EQ(rows[1].championId, 0);
  EXPECT_EQ(rows[1].name, "");
  EXPECT_EQ(rows[1].myWinRate, 0);
  EXPECT_EQ(rows[1].games, 0);
  EXPECT_EQ(rows[2].championId, 0);
  EXPECT_EQ(rows[2].name, "");
  EXPECT_DOUBLE_EQ(rows[2].myWinRate, 1.0);
  EXPECT_EQ(rows[2].games, 0);
  bj::value object = bj::parse("{}");
  // An object instead of an array gives no rows.
  EXPECT_TRUE(read_opgg_counters(&object).empty());
  EXPECT_TRUE(read_opgg_counters(nullptr).empty());
}

TEST(OpggNamedEntry, FindsByAnyNameIgnoringCase) {
  // Matching is exact but ignores case, so "Middle" and "mid" both match the mid names.
  // Non-objects and names that are not strings are skipped.
  bj::array entries = bj::parse(R"([{"name":"TOPLANE"},{"name":"Middle","n":1},5,{"name":7},{"name":"mid","n":2},
                                    {"name":"top"}])").as_array();
  // The array form returns the first match, entries[1].
  const bj::value* mid = find_named_entry(opgg_position_names("mid"), entries);
  ASSERT_NE(mid, nullptr);
  EXPECT_EQ(mid->at("n"), 1);

  // Continues from where the last search ended.
  const bj::value* next = entries.data();
  const bj::value* end = entries.data() + entries.size();
  ASSERT_EQ(find_named_entry(opgg_position_names("mid"), next, end), &entries[1]);
  EXPECT_EQ(next, &entries[2]);
  ASSERT_EQ(find_named_entry(opgg_position_names("mid"), next, end), &entries[4]);
  EXPECT_EQ(find_named_entry(opgg_position_names("mid"), next, end), nullptr);
  EXPECT_EQ(next, end);

  // TOPLANE merely begins with TOP.
  EXPECT_EQ(find_named_entry(opgg_position_names("top"), entries), &entries[5]);
  // An empty name list matches nothing.
  EXPECT_EQ(find_named_entry({}, entries), nullptr);
}

TEST(OpggPositionNames, ByLane) {
  using Names = std::vector<std::string_view>;
  auto names = [](std::string_view lane) {
    auto span = opgg_position_names(lane);
    return Names(span.begin(), span.end());
  };
  EXPECT_EQ(names("top"), (Names{"TOP"}));
  EXPECT_EQ(names("jungle"), (Names{"JUNGLE"}));
  EXPECT_EQ(names("mid"), (Names{"MID", "MIDDLE"}));
  EXPECT_EQ(names("adc"), (Names{"ADC", "BOTTOM"}));
  EXPECT_EQ(names("support"), (Names{"SUPPORT", "UTILITY"}));
  // Any unrecognised lane falls back to the support names.
  EXPECT_EQ(names("anything"), (Names{"SUPPORT", "UTILITY"}));
}

TEST(OpggRequests, FieldListsAndToolArguments) {
  EXPECT_EQ(opgg_build_fields().size(), 13u);
  EXPECT_EQ(opgg_build_fields()[1],
            "data.runes.{id,pick_rate,play,primary_page_id,primary_rune_ids[],secondary_page_id,"
            "secondary_rune_ids[],stat_mod_ids[],win}");
  EXPECT_EQ(json::write(opgg_fields_array(opgg_benchmark_fields())),
            R"(["data.summary.positions[].name","data.summary.positions[].stats.{kda,play,win_rate}"])");
  // The champion is upper-cased, and every other argument is fixed: one output field, ranked mode,
  // en_US and the mid position.
  EXPECT_EQ(json::write(opgg_tool_arguments("MonkeyKing")),
            R"({"champion":"MONKEYKING","desired_output_fields":["data.damage_type"],"game_mode":"ranked",)"
            R"("lang":"en_US","position":"mid"})");
  EXPECT_EQ(opgg_tool_arguments("")["champion"], "");
  // Upper-casing changes only ASCII letters, so the apostrophe and the accented letter pass
  // through unchanged.
  EXPECT_EQ(opgg_tool_arguments("Kai'Sa é")["champion"], "KAI'SA é");
}

}  // namespace tarnwick::opgg_readers_test
