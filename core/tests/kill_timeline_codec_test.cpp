/*
 * Tests the text codec for kill timelines. Decoding the stored fixture must equal what the
 * timeline reader builds from the full timeline fixture, and encoding must give back the fixture
 * byte for byte. One object-form timeline is decoded first. The same data written as arrays, with
 * members reordered, unknown keys added and whitespace around it, must decode to an equal value. A
 * table of texts that break the form in one way each must all fail to decode.
 */
#include "core/riot/kill_timeline_codec.hpp"

#include <gtest/gtest.h>

#include "core_fixtures.hpp"

namespace tarnwick::kill_timeline_codec_test {

using tarnwick::testing::fixture_json;
using tarnwick::testing::fixture_text;

namespace {

// These are ten player ids, the exact count the codec accepts. The last one is non-ASCII, so the
// check on puuids[9] shows multibyte text survives decoding.
const std::string kPuuids = R"(["a","b","","","","","","","","ü"])";
// kEntryArray holds the same eight values by position, in this key order, so the two forms must
// decode equal. trueDmg of -1 shows negative damage is kept.
const std::string kEntry = R"({"participantId":3,"kind":"OTHER","spellName":"JinxQ","spellSlot":0,"basic":true,"physical":10,"magic":0,"trueDmg":-1})";
const std::string kEntryArray = R"([3,"OTHER","JinxQ",0,true,10,0,-1])";

// Wraps a kills list in a whole object-form timeline. Passing an empty tail leaves out elder and
// v, which tests their defaults.
std::string timeline(const std::string& kills, const std::string& tail = R"(,"elder":[1,0],"v":2)") {
  return R"({"puuids":)" + kPuuids + R"(,"kills":)" + kills + R"(,"ended":true)" + tail + "}";
}

}  // namespace

TEST(KillTimelineCodec, FixtureRoundTripsAsCompactOrderedText) {
  const std::string text = fixture_text("timeline_kills.json");
  auto decoded = decode_kill_timeline(text);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, *parse_timeline_kills(fixture_json("timeline.json")));
  EXPECT_EQ(encode_kill_timeline(*decoded), text);

  // These are edge values: quotes, a backslash and a newline in an id, a negative victim, a
  // negative elder count and the largest 32-bit version. Each must survive encoding and then
  // decoding.
  KillTimeline odd;
  odd.puuids[0] = "Ünïcode \"quoted\" \\ \n";
  odd.kills.push_back(KillEvent{-4, {}});
  odd.elder = {-1, 3};
  odd.v = 4294967295u;
  EXPECT_EQ(decode_kill_timeline(encode_kill_timeline(odd)), odd);
  // Even a default timeline writes all ten empty ids and every member, in fixed order and without
  // spaces.
  EXPECT_EQ(encode_kill_timeline(KillTimeline{}),
            R"({"puuids":["","","","","","","","","",""],"kills":[],"ended":false,"elder":[0,0],"v":0})");
}

TEST(KillTimelineCodec, ReadsEitherFormAndDefaultsTheTrailingMembers) {
  auto one_kill = decode_kill_timeline(timeline(R"([{"victimId":2,"received":[)" + kEntry + "]}]"));
  ASSERT_TRUE(one_kill);
  EXPECT_EQ(one_kill->puuids[9], "ü");
  EXPECT_EQ(one_kill->kills.at(0).received.at(0).trueDmg, -1);

  struct Case {
    const char* what;
    std::string text;
  };
  const Case same[] = {
      {"kill and entry as arrays", timeline(R"([[2,[)" + kEntryArray + "]]]")},
      {"members in another order, unknown keys skipped",
       R"( {"v":2,"x":{"deep":[1,{"y":null}]},"elder":[1,0],"ended":true,"kills":[{"received":[)" + kEntryArray +
           R"(],"victimId":2,"extra":"z"}],"puuids":)" + kPuuids + "}\r\n\t"},
      {"timeline as an array", "[" + kPuuids + R"(,[[2,[)" + kEntry + "]]],true,[1,0],2]"},
  };
  // The comparison is between optionals, so a case that fails to decode also fails here.
  for (const auto& c : same) EXPECT_EQ(decode_kill_timeline(c.text), one_kill) << c.what;

  // With no tail, elder and v are absent and both decode as zero.
  auto bare = decode_kill_timeline(timeline("[]", ""));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->elder, (std::array<std::int64_t, 2>{0, 0}));
  EXPECT_EQ(bare->v, 0u);
  // A four-element array timeline stops after elder. Elder is read by position and v defaults to
  // 0.
  auto short_array = decode_kill_timeline("[" + kPuuids + ",[],false,[2,3]]");
  ASSERT_TRUE(short_array);
  EXPECT_EQ(short_array->elder, (std::array<std::int64_t, 2>{2, 3}));
  EXPECT_EQ(short_array->v, 0u);
}

TEST(KillTimelineCodec, RefusesAnythingNotStrictlyItsForm) {
  const std::string entry_with = R"({"participantId":3,"kind":"OTHER","spellName":"JinxQ","spellSlot":0,"basic":)";
  const std::string entry_tail = R"(,"physical":10,"magic":0,"trueDmg":-1})";
  // Every length is exact: two elder counts, eight entry elements, four or five timeline elements
  // and ten ids. Numbers must be plain integers in range, flags must be real booleans, and keys
  // must not repeat.
  const std::pair<const char*, std::string> cases[] = {
      {"trailing character", timeline("[]") + "x"},
      {"byte-order mark", "\xEF\xBB\xBF" + timeline("[]")},
      {"three elder counts", timeline("[]", R"(,"elder":[1,0,0],"v":2)")},
      {"one elder count", timeline("[]", R"(,"elder":[1],"v":2)")},
      {"negative version", timeline("[]", R"(,"v":-1)")},
      {"fractional version", timeline("[]", R"(,"v":2.0)")},
      {"exponent version", timeline("[]", R"(,"v":2e0)")},
      {"version above 32 bits", timeline("[]", R"(,"v":4294967296)")},
      {"null victim", timeline(R"([{"victimId":null,"received":[]}])")},
      {"victim above 64 bits", timeline(R"([{"victimId":9223372036854775808,"received":[]}])")},
      {"number as flag", timeline(R"([{"victimId":1,"received":[)" + entry_with + "1" + entry_tail + "]}]")},
      {"null elder", timeline("[]", R"(,"elder":null)")},
      {"duplicate key", timeline("[]", R"(,"v":2,"v":2)")},
      {"missing ended", R"({"puuids":)" + kPuuids + R"(,"kills":[]})"},
      {"missing received", timeline(R"([{"victimId":1}])")},
      {"entry array too short", timeline(R"([[1,[[3,"OTHER","Q",0,true,1,2]]]])")},
      {"timeline array too long", "[" + kPuuids + ",[],true,[0,0],2,7]"},
      {"timeline array without ended", "[" + kPuuids + ",[]]"},
      {"nine puuids", R"({"puuids":["","","","","","","","",""],"kills":[],"ended":true})"},
      {"not an object", "true"},
      {"empty", ""},
  };
  for (const auto& [what, text] : cases) EXPECT_FALSE(decode_kill_timeline(text)) << what;
}

}  // namespace tarnwick::kill_timeline_codec_test
