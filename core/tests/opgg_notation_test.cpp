/*
 * Checks parse_opgg_text, which reads one value of a call-and-list notation and returns it as a
 * JSON value, or returns nothing when the text is not valid. A call becomes an object whose keys
 * come from the declarations passed in. A list becomes an array, and words, numbers and strings
 * become JSON scalars. Each case goes through the local parsed helper, which writes the result as
 * compact JSON so that expectations are plain strings. Further tests pin the nesting and size
 * limits and a full answer read from a fixture file.
 */
#include "core/opgg/notation.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <algorithm>

#include "core_fixtures.hpp"
#include "core/json/json.hpp"

namespace bj = boost::json;
namespace tarnwick::opgg_notation_test {


namespace {

// The parse written as compact JSON, or "FAIL".
std::string parsed(std::string_view text, const OpggDeclarations& declarations = {}) {
  // The result is tested for truth and then dereferenced, so a failed parse maps to "FAIL", a
  // string that no valid JSON text equals.
  auto value = parse_opgg_text(text, declarations);
  return value ? json::write(*value) : "FAIL";
}

}  // namespace

TEST(OpggNotation, CallsNameArgumentsByDeclaredFields) {
  // With no declaration, the argument at position i gets the key "_i".
  EXPECT_EQ(parsed(R"(R(1, "a", true))"), R"({"_0":1,"_1":"a","_2":true})");
  const OpggDeclarations declarations{{"R", {"y", "x"}}, {"Twice", {"a", "a"}}, {"Empty", {}}};
  // Declared fields name the arguments in order. Arguments past the declared list fall back to
  // their positional key, here "_2", and the sorted output puts "_2" before "x".
  EXPECT_EQ(parsed(R"(R(1, "a", true))", declarations), R"({"_2":true,"x":"a","y":1})");
  // With fewer arguments than fields, the unfilled fields are absent rather than null.
  EXPECT_EQ(parsed("R(1)", declarations), R"({"y":1})");
  // A field declared twice is assigned twice, so the later argument wins: 2 replaces 1.
  EXPECT_EQ(parsed("Twice(1, 2)", declarations), R"({"a":2})");
  // An empty field list behaves like no declaration at all.
  EXPECT_EQ(parsed("Empty(5)", declarations), R"({"_0":5})");
  // Space between the name and the parenthesis is allowed, and a call with no arguments gives an
  // empty object.
  EXPECT_EQ(parsed("R ()", declarations), "{}");
  EXPECT_EQ(parsed("r(1)", declarations), R"({"_0":1})");  // class names are case-sensitive
  // Keys sort by bytes: "_10" before "_2".
  EXPECT_EQ(parsed("S(0,1,2,3,4,5,6,7,8,9,10)"),
            R"({"_0":0,"_1":1,"_10":10,"_2":2,"_3":3,"_4":4,"_5":5,"_6":6,"_7":7,"_8":8,"_9":9})");
}

TEST(OpggNotation, NestedCallsAndLists) {
  const OpggDeclarations declarations{{"Data", {"summary", "positions"}}, {"Pos", {"name", "stats"}}};
  // None becomes null, and each nested call takes the keys of its own declaration.
  EXPECT_EQ(parsed(R"(Data(None, [Pos("MID", [1, 2.5]), Pos("TOP", [])]))", declarations),
            R"({"positions":[{"name":"MID","stats":[1,2.5]},{"name":"TOP","stats":[]}],"summary":null})");
  // Spaces, tabs, carriage returns and newlines are skipped around every token.
  EXPECT_EQ(parsed(" \t\r\n[ 1 ,\n 2 ] "), "[1,2]");
  EXPECT_EQ(parsed("[]"), "[]");
}

TEST(OpggNotation, Words) {
  // Only True, true, False and false become booleans. Every other word, including TRUE and a name
  // with an underscore and digits, becomes null.
  EXPECT_EQ(parsed("[True, true, False, false, TRUE, None, null, _x9]"),
            "[true,true,false,false,null,null,null,null]");
}

TEST(OpggNotation, Numbers) {
  struct Case { const char* text; const char* json; };
  // Integers that fit in int64 stay integers, with leading zeros dropped and "-0" read as 0. A
  // fraction or an exponent makes a double, written with ".0". An overflowing exponent gives null
  // and an underflowing one gives a signed zero, while 2^63 becomes a double. A trailing '-', '+'
  // or second '.' fails the whole text, but "1x" reads as 1, so a letter that is not an exponent
  // simply ends the number.
  const Case cases[] = {
      {"42", "42"}, {"-7", "-7"}, {"007", "7"}, {"-0", "0"}, {"1.0", "1.0"}, {"2e3", "2000.0"},
      {"1e-999", "0.0"}, {"-1e-999", "-0.0"}, {"1e999", "null"}, {"-1e999", "null"}, {"0.000e999", "0.0"},
      {"9223372036854775807", "9223372036854775807"}, {"-9223372036854775808", "-9223372036854775808"},
      {"9223372036854775808", "9223372036854775808.0"}, {"1.", "1.0"}, {"-.5", "-0.5"}, {"1E+2", "100.0"},
      {"12345678901234567890123e-3", "12345678901234567168.0"}, {"1e-310", "1e-310"},
      {"-", "FAIL"}, {"1-2", "FAIL"}, {"1e", "FAIL"}, {"1.2.3", "FAIL"}, {"--1", "FAIL"}, {"-+1", "FAIL"},
      {"+1", "FAIL"}, {".5", "FAIL"}, {"1+", "FAIL"}, {"1x", "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.text), c.json) << c.text;
  // A small integer is stored as int64, not as uint64 or double.
  auto small = parse_opgg_text("5", {});
  ASSERT_TRUE(small);
  EXPECT_TRUE(small->is_int64());
}

TEST(OpggNotation, Strings) {
  struct Case { const char* text; const char* json; };
  const Case cases[] = {
      {R"("plain")", R"("plain")"},
      {R"("\u00e9")", "\"\xc3\xa9\""},
      {R"("\u00E9\u0041")", "\"\xc3\xa9" "A\""},
      {R"("\uD83D")", R"("?")"},
      {R"("\uD83D\uDE00")", R"("??")"},
      {R"("\x\r\\\"\/")", R"("xr\\\"/")"},
      {R"("a\nb\tc")", R"("a\nb\tc")"},
      {"\"raw\nline\"", R"("raw\nline")"},
      {"\"caf\xc3\xa9\"", "\"caf\xc3\xa9\""},
      {R"("\u0000")", R"("\u0000")"},
      {R"("\u00")", "FAIL"},
      {R"("\u00zz")", "FAIL"},
      {R"("\u+0e9")", "FAIL"},
      {R"("unterminated)", "FAIL"},
      {R"("ends in backslash\)", "FAIL"},
      {"\"bad \xff utf8\"", "FAIL"},
      {"\"\xc3\"", "FAIL"},
  };
  for (const auto& c : cases) EXPECT_EQ(parsed(c.text), c.json) << c.text;
}

TEST(OpggNotation, Failures) {
  // Empty or blank text, doubled or trailing commas, missing commas or closers, stray punctuation
  // and multibyte bytes outside a string all fail.
  const char* cases[] = {
      "",  "   ", "[1, 2,]", "[1 2]", "[1, 2", "R(1,)", "R(1", "R(1 2)", "[,]", "[1,,2]", "+1", ".5", ",",
      ")", "]", "(", "\xc3\xa9", "[1;2]", "R(\"a\" \"b\")", "[1, @]",
  };
  for (const char* c : cases) EXPECT_EQ(parsed(c), "FAIL") << c;
}

TEST(OpggNotation, ReadsOneValueAndIgnoresTheRest) {
  // Only the first value is read. Whatever follows it, even an unmatched bracket, is never
  // examined.
  EXPECT_EQ(parsed("[1] trailing ] garbage"), "[1]");
  EXPECT_EQ(parsed("true false"), "true");
  EXPECT_EQ(parsed("\"a\"\"b\""), R"("a")");
}

TEST(OpggNotation, WhiteSpaceBeforeParenthesisButNotInsideName) {
  EXPECT_EQ(parsed("R \n (1)"), R"({"_0":1})");
  // Inside a list, the word "Re" must be followed by a comma or ']', so the space before "cord"
  // makes the text fail.
  EXPECT_EQ(parsed("Re cord(1)"), "null");  // the word "Re", rest not examined
  EXPECT_EQ(parsed("[Re cord(1)]"), "FAIL");
}

TEST(OpggNotation, NestingDepthIsBounded) {
  // Wraps "1" in depth openers and the same number of closers.
  auto nested = [](std::size_t depth, std::string_view open, std::string_view close) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += "1";
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
  };
  // Exactly opgg_max_depth levels are accepted and one more level fails, for lists and calls
  // alike.
  EXPECT_NE(parsed(nested(opgg_max_depth, "[", "]")), "FAIL");
  EXPECT_EQ(parsed(nested(opgg_max_depth + 1, "[", "]")), "FAIL");
  EXPECT_NE(parsed(nested(opgg_max_depth, "R(", ")")), "FAIL");
  EXPECT_EQ(parsed(nested(opgg_max_depth + 1, "R(", ")")), "FAIL");
  // Far deeper input fails quickly instead of exhausting the stack.
  EXPECT_EQ(parsed(std::string(1'000'000, '[')), "FAIL");
}

TEST(OpggNotation, WhatATextBuildsIsBounded) {
  // Each value counts opgg_value_cost bytes, texts and keys their length.
  const std::size_t values = opgg_max_built_bytes / opgg_value_cost;
  auto list_of = [](std::size_t count, std::string_view element) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) text += std::string(i ? "," : "") + std::string(element);
    return text + "]";
  };
  EXPECT_NE(parsed(list_of(values - 1, "1")), "FAIL");  // the list itself is a value too
  // With values elements plus the list itself, the count reaches values + 1, so the total exceeds
  // values * opgg_value_cost, which is at most opgg_max_built_bytes.
  EXPECT_EQ(parsed(list_of(values, "1")), "FAIL");

  // A 2 MB call with a million arguments, or a long declared name that every
  // call repeats as its key, would build tens of megabytes.
  std::string million = "A(" + list_of(1'000'000, "1").substr(1);
  million.back() = ')';
  const OpggDeclarations declarations{{"A", {"x"}}, {"B", {std::string(100'000, 'k')}}};
  // Every argument past the single declared field gets its own "_i" key, and each key counts its
  // length.
  EXPECT_EQ(parsed(million, declarations), "FAIL");
  // Each B(1) repeats the 100,000-byte key, so twenty copies exceed the limit while five stay
  // under it.
  EXPECT_EQ(parsed(list_of(20, "B(1)"), declarations), "FAIL");
  EXPECT_NE(parsed(list_of(5, "B(1)"), declarations), "FAIL");
  // Texts count their bytes.
  EXPECT_EQ(parsed("\"" + std::string(opgg_max_built_bytes, 'x') + "\""), "FAIL");
  // opgg_max_built_bytes - opgg_value_cost bytes plus the string's own value cost comes to exactly
  // the limit, which is still accepted.
  EXPECT_NE(parsed("\"" + std::string(opgg_max_built_bytes - opgg_value_cost, 'x') + "\""), "FAIL");
}

// A trimmed champion-analysis answer as the op.gg tool writes it.
TEST(OpggNotation, ReadsAChampionAnalysisAnswer) {
  // Each call name maps to its field names in argument order. Names the text uses that are absent
  // here would get "_i" keys instead.
  const OpggDeclarations declarations{
      {"LolGetChampionAnalysis", {"data"}},
      {"Data", {"summary", "runes", "summoner_spells", "starter_items", "boots", "core_items", "fourth_items",
                "fifth_items", "sixth_items", "skills", "skill_masteries", "weak_counters", "strong_counters",
                "damage_type", "is_rotation"}},
      {"Summary", {"average_stats", "positions"}},
      {"AverageStats", {"ban_rate", "kda", "pick_rate", "play", "rank", "tier", "win_rate"}},
      {"Position", {"name", "stats"}},
      {"Stats", {"kda", "play", "win_rate"}},
      {"Runes", {"id", "pick_rate", "play", "primary_page_id", "primary_rune_ids", "secondary_page_id",
                 "secondary_rune_ids", "stat_mod_ids", "win"}},
      {"Choice", {"ids", "ids_names", "pick_rate", "play", "win"}},
      {"Skills", {"order", "pick_rate", "play", "win"}},
      {"Counter", {"champion_id", "champion_name", "counter_win_rate", "my_win_rate", "play", "win", "win_rate"}},
  };
  auto value = parse_opgg_text(tarnwick::testing::fixture_text("opgg_champion_analysis.txt"), declarations);
  ASSERT_TRUE(value);
  const auto& data = value->at("data");
  EXPECT_EQ(data.at_pointer("/summary/average_stats/play"), 51234);
  EXPECT_EQ(data.at_pointer("/summary/positions/1/name"), "MID");
  EXPECT_EQ(data.at_pointer("/runes/primary_rune_ids/3"), 8299);
  EXPECT_EQ(data.at_pointer("/core_items/ids_names/2"), "Death's Dance");
  // A None argument keeps its key with a null value.
  EXPECT_EQ(data.at("sixth_items"), nullptr);
  EXPECT_EQ(data.at_pointer("/skill_masteries/ids/1"), "E");
  // Escaped quotes and multibyte text in the fixture survive the parse.
  EXPECT_EQ(data.at_pointer("/weak_counters/1/champion_name"), "Unknown \"quoted\" \xc3\xa9");
  EXPECT_EQ(data.at("damage_type"), "AD");
  EXPECT_EQ(data.at("is_rotation"), true);
  // Free objects: keys in ascending byte order.
  std::vector<std::string> keys;
  for (const auto& member : data.as_object()) keys.emplace_back(member.key());
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  // All 15 fields declared for Data appear as keys.
  EXPECT_EQ(keys.size(), 15u);
}

}  // namespace tarnwick::opgg_notation_test
