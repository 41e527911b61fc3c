// The match cache's stored form and its three file operations.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

#include "fs/files.hpp"
#include "core/json/json.hpp"
#include "matches/match_codec.hpp"
#include "matches/match_files.hpp"
#include "support/test_app.hpp"

namespace tarnwick::match_cache_test {
namespace {

using testing::TempDir;

// Extreme values test the encoding: a riotId with a quote, a tab, a slash and non-ASCII letters,
// the 64-bit minimum and maximum, negative ids, empty strings and lists, and `v` at the unsigned
// 32-bit maximum.
MatchSummary sample_record() {
  Participant p;
  p.puuid = "pu-1";
  p.riotId = "Zoë \"Ω\" /\t#Ärger";
  p.championId = -5;
  p.teamId = 100;
  p.win = true;
  p.kills = std::numeric_limits<std::int64_t>::min();
  p.gold = std::numeric_limits<std::int64_t>::max();
  p.position = "";
  p.items = {1, 0, -3, 4, 5, 6, 7};
  p.spells = {4, 14};
  p.firstBlood = true;
  p.augments = {};
  // The second participant differs only in puuid and a non-empty augment list, so both array
  // shapes are written.
  Participant q = p;
  q.puuid = "pu-2";
  q.augments = {7, 9};
  MatchSummary m;
  m.id = "EUW1_123";
  m.queueId = -1;
  m.created = 1733918400123;
  m.duration = 0;
  m.participants = {p, q};
  m.full = true;
  m.teams = {TeamObjectives{100, true, 1, 2, 3, 4, 5, 6, -7}};
  m.v = 4294967295u;
  m.patch = "14.23";
  return m;
}

TEST(MatchCodec, RoundTripIsExactCompactAndInTableOrder) {
  const MatchSummary record = sample_record();
  const std::string text = encode_match_summary(record);
  EXPECT_EQ(decode_match_summary(text), record);

  // "remake":false appears although the record never sets it, so defaults are written too; the
  // slash and non-ASCII letters stay raw while the quote and tab are escaped.
  EXPECT_TRUE(text.starts_with(R"({"id":"EUW1_123","queueId":-1,"created":1733918400123,"duration":0,"remake":false,)"
                               R"("participants":[{"puuid":"pu-1","riotId":"Zoë \"Ω\" /\t#Ärger","championId":-5,)"))
      << text;
  EXPECT_TRUE(text.ends_with(R"("teams":[{"teamId":100,"win":true,"towers":1,"inhibitors":2,"dragons":3,)"
                             R"("barons":4,"heralds":5,"grubs":6,"atakhan":-7}],"v":4294967295,"patch":"14.23"})"))
      << text;
  // The 64-bit minimum is written as its full integer, not as a floating-point number.
  EXPECT_NE(text.find(R"("kills":-9223372036854775808,)"), std::string::npos);
  // "controlWardsBought" is the last member before "augments", and an empty augment list is still
  // written as [].
  EXPECT_NE(text.find(R"("controlWardsBought":0,"augments":[]},{"puuid":"pu-2")"), std::string::npos);

  // Outside strings there is no white space; the participant keys follow the table.
  auto value = json::read_strict(text).value();
  // Re-encoding the parsed value gives the same text, which shows the encoder writes exactly the
  // compact form `json::write` produces.
  EXPECT_EQ(json::write(value), text);
  std::vector<std::string> keys;
  for (const auto& member : value.at("participants").at(0).as_object()) keys.emplace_back(member.key());
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "puuid", "riotId", "championId", "teamId", "win", "kills", "deaths", "assists", "cs",
                      "gold", "damage", "vision", "level", "position", "items", "spells", "keystone", "subStyle",
                      "damageTaken", "wardsPlaced", "wardsKilled", "controlWards", "firstBlood", "soloKills",
                      "earlyTakedowns", "timeDead", "objectiveTakedowns", "turretTakedowns", "damageObjectives",
                      "allyHealShield", "controlWardsBought", "augments"}));
}

// The first eighteen members of a participant, as object members and as values.
constexpr const char* kParticipantHead =
    R"("puuid":"p","riotId":"A#B","championId":1,"teamId":100,"win":true,"kills":1,"deaths":2,"assists":3,)"
    R"("cs":4,"gold":5,"damage":6,"vision":7,"level":8,"position":"TOP","items":[1,2,3,4,5,6,7],)"
    R"("spells":[4,14],"keystone":8010,"subStyle":8400)";
// These are the same eighteen values as `kParticipantHead` in the same order, for the positional
// array form of a participant.
constexpr const char* kParticipantValues =
    R"(["p","A#B",1,100,true,1,2,3,4,5,6,7,8,"TOP",[1,2,3,4,5,6,7],[4,14],8010,8400])";
constexpr const char* kTeam =
    R"({"teamId":100,"win":true,"towers":1,"inhibitors":0,"dragons":2,"barons":0,"heralds":1,"grubs":3,"atakhan":0})";

// `head_extra` goes before "participants" and must end with a comma; `participant_extra` and
// `tail` follow a value and must begin with one.
std::string record_text(const std::string& head_extra, const std::string& participant_extra = "",
                        const std::string& tail = "") {
  return std::string(R"({"id":"NA1_1","queueId":420,"created":5,"duration":60,"remake":false,)") + head_extra +
         R"("participants":[{)" + kParticipantHead + participant_extra + "}]" + tail + "}";
}

// Decoding takes exactly one value with optional surrounding white space. It skips unknown members
// of any shape, requires integers written without a fraction or exponent and within their type's
// range, and accepts records, teams and participants as objects or as positional arrays.
TEST(MatchCodec, ReadCases) {
  const std::string minimal = record_text("");
  const std::string team_without_grubs =
      R"({"teamId":100,"win":true,"towers":1,"inhibitors":0,"dragons":2,"barons":0,"heralds":1,"atakhan":0})";
  struct Case {
    const char* name;
    std::string text;
    bool reads;
  };
  // "key given twice" works because `head_extra` adds a second "queueId" after the first; the
  // array cases show a record array may hold six to ten values.
  const Case cases[] = {
      {"optional members missing", minimal, true},
      {"line break after the value", minimal + "\n", true},
      {"white space around", " \t\r\n" + minimal + " \n", true},
      {"other trailing character", minimal + "x", false},
      {"second value", minimal + "{}", false},
      {"byte-order mark", "\xEF\xBB\xBF" + minimal, false},
      {"unknown members of any kind", record_text(R"("extra":[1,{"a":null}],"more":{"x":[]},)", R"(,"odd":{"b":[true]})"), true},
      {"unknown member not well-formed", record_text(R"("extra":[1,},)"), false},
      {"key given twice", record_text(R"("queueId":420,)"), false},
      {"participant without keystone", R"({"id":"NA1_1","queueId":420,"created":5,"duration":60,"remake":false,"participants":[{"puuid":"p","riotId":"A#B","championId":1,"teamId":100,"win":true,"kills":1,"deaths":2,"assists":3,"cs":4,"gold":5,"damage":6,"vision":7,"level":8,"position":"TOP","items":[1,2,3,4,5,6,7],"spells":[4,14],"subStyle":8400}]})", false},
      {"team with all members", record_text("", "", std::string(R"(,"teams":[)") + kTeam + "]"), true},
      {"team without grubs", record_text("", "", R"(,"teams":[)" + team_without_grubs + "]"), false},
      {"team as an array of nine", record_text("", "", R"(,"teams":[[200,false,0,0,0,0,0,0,1]])"), true},
      {"queueId 420.0", R"({"id":"NA1_1","queueId":420.0,"created":5,"duration":60,"remake":false,"participants":[]})", false},
      {"queueId null", R"({"id":"NA1_1","queueId":null,"created":5,"duration":60,"remake":false,"participants":[]})", false},
      {"queueId as text", R"({"id":"NA1_1","queueId":"420","created":5,"duration":60,"remake":false,"participants":[]})", false},
      {"queueId with exponent", R"({"id":"NA1_1","queueId":4e2,"created":5,"duration":60,"remake":false,"participants":[]})", false},
      {"created above signed 64-bit", R"({"id":"NA1_1","queueId":1,"created":9223372036854775808,"duration":60,"remake":false,"participants":[]})", false},
      {"v negative", record_text(R"("v":-1,)"), false},
      {"v above unsigned 32-bit", record_text(R"("v":4294967296,)"), false},
      {"full null", record_text(R"("full":null,)"), false},
      {"remake as 0", R"({"id":"NA1_1","queueId":1,"created":5,"duration":60,"remake":0,"participants":[]})", false},
      {"array of the first six", R"(["NA1_1",420,5,60,false,[]])", true},
      {"array of ten", R"(["NA1_1",420,5,60,false,[],true,[],2,"14.1"])", true},
      {"array of five", R"(["NA1_1",420,5,60,false])", false},
      {"array of eleven", R"(["NA1_1",420,5,60,false,[],true,[],2,"14.1",0])", false},
      {"participant as an array", std::string(R"(["NA1_1",420,5,60,false,[)") + kParticipantValues + "]]", true},
      {"participant array too short", R"(["NA1_1",420,5,60,false,[["p","A#B",1]]])", false},
      {"text that is not UTF-8", R"(["NA1_1",420,5,60,false,[],true,[],2,"14.)" "\xC3\x28" R"("])", false},
      {"a string", R"("NA1_1")", false},
      {"nothing", "", false},
  };
  // Each case's name goes into the failure message, so a failing row can be found in the table.
  for (const auto& c : cases) EXPECT_EQ(decode_match_summary(c.text).has_value(), c.reads) << c.name;
}

// An absent member reads as false, empty or zero; `subStyle` is 8400 only because
// `kParticipantHead` gives that value.
TEST(MatchCodec, MissingOptionalMembersTakeTheirDefaults) {
  auto record = decode_match_summary(record_text("")).value();
  EXPECT_FALSE(record.full);
  EXPECT_TRUE(record.teams.empty());
  EXPECT_EQ(record.v, 0u);
  EXPECT_EQ(record.patch, "");
  const Participant& p = record.participants.at(0);
  EXPECT_EQ(p.damageTaken, 0);
  EXPECT_FALSE(p.firstBlood);
  EXPECT_TRUE(p.augments.empty());
  EXPECT_EQ(p.subStyle, 8400);

  // In the array form the seventh value is `full`, and the absent `v` still defaults to 0.
  auto from_array = decode_match_summary(R"(["NA1_1",420,5,60,true,[],true])").value();
  EXPECT_TRUE(from_array.remake);
  EXPECT_TRUE(from_array.full);
  EXPECT_EQ(from_array.v, 0u);
}

// Both "a.b.json" and "EUW1_123.json" exist, so a refusal here comes from checking the id and not
// from a missing file.
TEST(MatchFiles, ReadRefusesUnsafeIdsWithoutOpeningAFile) {
  TempDir dir;
  const std::string text = encode_match_summary(sample_record());
  ASSERT_TRUE(fs::write_file(dir.path() / "a.b.json", text));
  ASSERT_TRUE(fs::write_file(dir.path() / "EUW1_123.json", text));
  EXPECT_FALSE(read_cached_summary(dir.path(), "a.b"));
  // This relative path would resolve to the stored record, yet the id is refused because it
  // contains a slash and dots.
  EXPECT_FALSE(read_cached_summary(dir.path(), "../" + dir.path().filename().string() + "/EUW1_123"));
  EXPECT_FALSE(read_cached_summary(dir.path(), ""));
  EXPECT_EQ(read_cached_summary(dir.path(), "EUW1_123"), sample_record());
}

// Each refused id must leave the directory unchanged, which the single-entry count below checks.
TEST(MatchFiles, StoreWritesTheCompactFormUnderItsIdAndNothingForABadId) {
  TempDir dir;
  MatchSummary record = sample_record();
  EXPECT_TRUE(store_match_summary(dir.path(), record));
  EXPECT_EQ(fs::read_file(dir.path() / "EUW1_123.json").value(), encode_match_summary(record));
  for (const char* bad : {"", "a/b", ".."}) {
    record.id = bad;
    EXPECT_FALSE(store_match_summary(dir.path(), record)) << bad;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Only decodable regular files at the top level count, whatever their name: "copy.txt" adds a
// second NA1_9, while the subdirectory, plain text, a truncated record, a FIFO and an oversized
// file are all skipped.
TEST(MatchFiles, ListSkipsWhatIsNotARecordAndNeverBlocks) {
  TempDir dir;
  MatchSummary a = sample_record();
  MatchSummary b = sample_record();
  b.id = "NA1_9";
  ASSERT_TRUE(store_match_summary(dir.path(), a));
  ASSERT_TRUE(store_match_summary(dir.path(), b));
  // A record under a name that is not its id still counts.
  ASSERT_TRUE(fs::write_file(dir.path() / "copy.txt", encode_match_summary(b)));
  std::filesystem::create_directory(dir.path() / "timelines");
  ASSERT_TRUE(fs::write_file(dir.path() / "timelines" / "NA1_9.json", encode_match_summary(b)));
  ASSERT_TRUE(fs::write_file(dir.path() / "notes.txt", "hello"));
  ASSERT_TRUE(fs::write_file(dir.path() / "torn.json", encode_match_summary(a).substr(0, 40)));
  // Opening a FIFO for reading waits until a writer appears, so listing returns only if it never
  // tries to read this entry.
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.json").c_str(), 0600), 0);  // a read would wait for a writer
  // The file is one byte over `kMaxMatchFileBytes`; it is all spaces and could not decode in any
  // case, so this only checks that it is not returned.
  ASSERT_TRUE(fs::write_file(dir.path() / "big.json", std::string(kMaxMatchFileBytes + 1, ' ')));

  auto records = list_cached_summaries(dir.path());
  std::vector<std::string> ids;
  for (const auto& r : records) ids.push_back(r.id);
  std::ranges::sort(ids);
  // Two NA1_9 entries come from `b` and "copy.txt"; the copy under "timelines" is not counted, so
  // listing does not descend into subdirectories.
  EXPECT_EQ(ids, (std::vector<std::string>{"EUW1_123", "NA1_9", "NA1_9"}));
  // A missing directory gives an empty list rather than an error.
  EXPECT_TRUE(list_cached_summaries(dir.path() / "missing").empty());
}

}  // namespace
}  // namespace tarnwick::match_cache_test
