/*
 * Tests the match reader that turns a match document into a MatchSummary of participants and team
 * objectives. It also tests patch_from_version and the stored-record form. The document helper
 * wraps one participant and optional info members in the smallest shape the reader accepts.
 * only_participant reads that back and expects exactly one participant. Cases cover duration
 * units, building the riot id, integer rules with rounding and saturation, wrong shapes, size
 * bounds, and which stored keys are required or may be left out.
 */
#include "core/riot/match_summary.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include "core_fixtures.hpp"
#include "core/json/describe.hpp"

namespace bj = boost::json;
namespace tarnwick::match_summary_test {

using tarnwick::testing::fixture_json;
using tarnwick::testing::fixture_text;

namespace {

// A one-participant document around the given participant and info members.
bj::value document(bj::object participant, bj::object info = {}) {
  // This overwrites any participants member the caller put in info.
  info["participants"] = bj::array{std::move(participant)};
  // A text metadata.matchId is required for a record, as WrongShapeGivesNoRecord shows.
  return bj::object{{"metadata", bj::object{{"matchId", "EUW1_1"}}}, {"info", std::move(info)}};
}

// The helper uses EXPECT rather than ASSERT because ASSERT needs a void function. If there is no
// participant, at() throws and the test still fails.
Participant only_participant(const bj::value& doc) {
  auto summary = parse_match_summary(doc);
  EXPECT_TRUE(summary.has_value());
  EXPECT_EQ(summary->participants.size(), 1u);
  return summary->participants.at(0);
}

}  // namespace

// The expected records were computed from the fixtures independently of this
// reader, by the rules the reader implements.
TEST(MatchSummary, ReadsFullDocumentsLikeTheExpectedRecords) {
  struct Case { const char* document; const char* expected; };
  // The second fixture gives its duration in milliseconds and has no end timestamp.
  for (auto c : {Case{"match.json", "match_summary.json"}, Case{"match_ms_duration.json", "match_ms_duration_summary.json"}}) {
    auto summary = parse_match_summary(fixture_json(c.document));
    ASSERT_TRUE(summary) << c.document;
    auto expected = json::read_record<MatchSummary>(fixture_text(c.expected));
    ASSERT_TRUE(expected) << expected.error();
    EXPECT_EQ(*summary, *expected) << c.document;
    EXPECT_EQ(json::write_record(*summary), fixture_text(c.expected)) << c.document;
  }
}

TEST(MatchSummary, FixtureHighlights) {
  auto summary = parse_match_summary(fixture_json("match.json"));
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->id, "EUW1_7123456789");
  EXPECT_EQ(summary->duration, 1834);
  EXPECT_EQ(summary->patch, "14.23");
  EXPECT_TRUE(summary->full);
  EXPECT_EQ(summary->v, 2u);
  EXPECT_FALSE(summary->remake);
  ASSERT_EQ(summary->teams.size(), 2u);
  EXPECT_TRUE(summary->teams[0].win);
  EXPECT_EQ(summary->teams[0].atakhan, 1);
  EXPECT_EQ(summary->participants[0].riotId, "Quill Harrow#EUW");
  EXPECT_TRUE(summary->participants[0].firstBlood);
  EXPECT_TRUE(summary->participants[6].firstBlood);  // by assist

  auto old = parse_match_summary(fixture_json("match_ms_duration.json"));
  ASSERT_TRUE(old);
  EXPECT_EQ(old->duration, 1834);  // 1834567 ms without an end timestamp
  EXPECT_TRUE(old->teams.empty());
  EXPECT_EQ(old->participants[1].riotId, "Old7731");  // summonerName, no tag
  EXPECT_EQ(old->participants[1].soloKills, 0);       // no "challenges"
}

TEST(MatchSummary, RemakeWhenAnyPlayerSurrenderedEarly) {
  auto summary = parse_match_summary(fixture_json("match_remake.json"));
  ASSERT_TRUE(summary);
  EXPECT_TRUE(summary->remake);
  EXPECT_EQ(summary->duration, 212);
}

TEST(MatchSummary, ArenaAugmentsKeepPositiveIntegersInKeyOrder) {
  auto summary = parse_match_summary(fixture_json("match_arena.json"));
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->queueId, 1700);
  ASSERT_EQ(summary->participants.size(), 4u);
  using V = std::vector<std::int64_t>;
  EXPECT_EQ(summary->participants[0].augments, (V{12, 7, 3}));  // 0, 12, -1, 7, null, 3
  EXPECT_EQ(summary->participants[1].augments, (V{41, 88, 205}));
  EXPECT_EQ(summary->participants[2].augments, (V{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(summary->participants[3].augments, (V{9, 1}));  // "10", 11.0 and 2^63 dropped
  EXPECT_TRUE(summary->teams.empty());
}

// When gameEndTimestamp is absent, the duration is taken as milliseconds and divided by 1000,
// truncating toward zero: 1999 gives 1 and -1500 gives -1. When the key is present, even as null,
// the value is taken as seconds. A non-integer or missing duration gives 0.
TEST(MatchSummary, DurationRules) {
  struct Case { const char* info; std::int64_t duration; };
  const Case cases[] = {
      {R"({"gameDuration":1500})", 1},
      {R"({"gameDuration":-1500})", -1},
      {R"({"gameDuration":1999})", 1},
      {R"({"gameDuration":1500,"gameEndTimestamp":null})", 1500},
      {R"({"gameDuration":1800.0,"gameEndTimestamp":1})", 0},
      {R"({"gameEndTimestamp":1})", 0},
  };
  for (const auto& c : cases) {
    auto info = bj::parse(c.info).as_object();
    auto summary = parse_match_summary(document({}, info));
    ASSERT_TRUE(summary) << c.info;
    EXPECT_EQ(summary->duration, c.duration) << c.info;
  }
}

// The name is riotIdGameName when it is non-empty text, and summonerName otherwise. "#" and
// riotIdTagline are added only when the tag is non-empty text under exactly that key spelling. A
// non-text game name with no summonerName leaves just "#X".
TEST(MatchSummary, RiotIdFallsBackToSummonerNameAndDropsEmptyTag) {
  struct Case { const char* participant; const char* id; };
  const Case cases[] = {
      {R"({"riotIdGameName":"","summonerName":"Tester","riotIdTagline":"EUW"})", "Tester#EUW"},
      {R"({"riotIdGameName":"","summonerName":"Tester","riotIdTagline":""})", "Tester"},
      {R"({"summonerName":"Tester"})", "Tester"},
      {R"({"riotIdGameName":"Quill","summonerName":"Tester","riotIdTagLine":"EUW"})", "Quill"},  // wrong case of "l"
      {R"({"riotIdGameName":7,"riotIdTagline":"X"})", "#X"},
      {R"({})", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(only_participant(document(bj::parse(c.participant).as_object())).riotId, c.id) << c.participant;
}

// Plain fields keep only int64 integers, so 2.5, "3", true, 2^63 and item3's 1.0 read as 0. cs is
// the sum of the two minion counts, and a text win reads false.
TEST(MatchSummary, ValueRulesOfParticipantFields) {
  auto p = only_participant(document(bj::parse(R"({
    "kills": 2.5, "deaths": "3", "assists": true, "totalMinionsKilled": 100, "neutralMinionsKilled": 20,
    "goldEarned": 9223372036854775808, "win": "true", "teamPosition": "MIDDLE",
    "item0": 3071, "item3": 1.0, "item6": 3340, "summoner1Id": 4,
    "challenges": {"soloKills": 2.5, "takedownsFirstXMinutes": 2.4999, "dragonTakedowns": 1e30,
                   "baronTakedowns": 1, "riftHeraldTakedowns": -2.5},
    "firstBloodKill": false, "firstBloodAssist": true,
    "totalHealsOnTeammates": 100, "totalDamageShieldedOnTeammates": 50,
    "perks": {"styles": [{"selections": [{"perk": 8010}]}, {"style": 8400}]}
  })").as_object()));
  EXPECT_EQ(p.kills, 0);
  EXPECT_EQ(p.deaths, 0);
  EXPECT_EQ(p.assists, 0);
  EXPECT_EQ(p.cs, 120);
  EXPECT_EQ(p.gold, 0);
  EXPECT_FALSE(p.win);
  EXPECT_EQ(p.position, "MIDDLE");
  EXPECT_EQ(p.items, (std::array<std::int64_t, 7>{3071, 0, 0, 0, 0, 0, 3340}));
  EXPECT_EQ(p.spells, (std::array<std::int64_t, 2>{4, 0}));
  // Challenge values are rounded to the nearest integer, with halves away from zero: 2.5 gives 3,
  // 2.4999 gives 2, and -2.5 gives -3.
  EXPECT_EQ(p.soloKills, 3);
  EXPECT_EQ(p.earlyTakedowns, 2);
  // 1e30 saturates to 2^63-1; adding 1 then saturates instead of overflowing.
  EXPECT_EQ(p.objectiveTakedowns, std::numeric_limits<std::int64_t>::max() - 3);
  // An assist is enough to set firstBlood. allyHealShield is heals plus shields on teammates,
  // 100+50. The keystone is the first selection of the first style, and subStyle is the second
  // style's style value.
  EXPECT_TRUE(p.firstBlood);
  EXPECT_EQ(p.allyHealShield, 150);
  EXPECT_EQ(p.keystone, 8010);
  EXPECT_EQ(p.subStyle, 8400);

  // Only a real boolean sets firstBlood, so the text "true" leaves it false.
  auto text_flag = only_participant(document(bj::parse(R"({"firstBloodKill":"true"})").as_object()));
  EXPECT_FALSE(text_flag.firstBlood);
}

// A participant that is not an object still takes a slot, holding defaults.
TEST(MatchSummary, NonObjectParticipantGivesDefaults) {
  bj::value doc = bj::parse(R"({"metadata":{"matchId":"X_1"},"info":{"participants":[7]}})");
  auto summary = parse_match_summary(doc);
  ASSERT_TRUE(summary);
  ASSERT_EQ(summary->participants.size(), 1u);
  EXPECT_EQ(summary->participants[0], Participant{});
}

// Without a teams member, teams is empty. Without a game version, patch is empty.
TEST(MatchSummary, EmptyParticipantsAndNoTeams) {
  auto summary = parse_match_summary(bj::parse(R"({"metadata":{"matchId":"X_1"},"info":{"participants":[]}})"));
  ASSERT_TRUE(summary);
  EXPECT_TRUE(summary->participants.empty());
  EXPECT_FALSE(summary->remake);
  EXPECT_TRUE(summary->teams.empty());
  EXPECT_EQ(summary->patch, "");
}

// A record needs an object at the top, a text metadata.matchId, and an info object whose
// participants member is an array.
TEST(MatchSummary, WrongShapeGivesNoRecord) {
  const char* cases[] = {
      R"([])",
      R"({"metadata":{"matchId":"X_1"}})",
      R"({"metadata":{},"info":{"participants":[]}})",
      R"({"metadata":{"matchId":5},"info":{"participants":[]}})",
      R"({"info":{"participants":[]}})",
      R"({"metadata":{"matchId":"X_1"},"info":{"participants":{}}})",
      R"({"metadata":{"matchId":"X_1"},"info":[]})",
  };
  for (const char* c : cases) EXPECT_FALSE(parse_match_summary(bj::parse(c))) << c;
}

// A document holding more players or teams than any game is no match: no
// record, whatever the elements hold; up to the bound it reads as usual.
TEST(MatchSummary, MorePlayersOrTeamsThanAnyGameGiveNoRecord) {
  // Builds a valid document with the given numbers of participants and teams.
  auto with = [](std::size_t participants, std::size_t teams) {
    bj::object info{{"participants", bj::array(participants, bj::object{{"puuid", "p"}})},
                    {"teams", bj::array(teams, bj::object{})}};
    return bj::value{{"metadata", {{"matchId", "EUW1_1"}}}, {"info", std::move(info)}};
  };
  auto full = parse_match_summary(with(kMaxMatchParticipants, kMaxMatchTeams));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->participants.size(), 16u);  // Arena's lobby
  EXPECT_EQ(full->teams.size(), kMaxMatchTeams);
  EXPECT_FALSE(parse_match_summary(with(kMaxMatchParticipants + 1, 2)));
  EXPECT_FALSE(parse_match_summary(with(10, kMaxMatchTeams + 1)));
  // A very large participant array is refused outright, not cut down to the bound.
  EXPECT_FALSE(parse_match_summary(with(500'000, 0)));
}

// Each objective reads its kills count. The dragon's 4.0 is not an integer, so it reads as 0. The
// atakhan objective has no kills key, so it also reads as 0. The horde count fills the position
// stored as grubs.
TEST(MatchSummary, TeamObjectivesReadTheirKillCounts) {
  auto team = parse_team_objectives(bj::parse(R"({"teamId":200,"win":true,"objectives":{
      "tower":{"kills":9},"inhibitor":{"kills":2},"dragon":{"kills":4.0},"baron":{"kills":1},
      "riftHerald":{"kills":1},"horde":{"kills":6},"atakhan":{"first":true}}})"));
  EXPECT_EQ(team, (TeamObjectives{200, true, 9, 2, 0, 1, 1, 6, 0}));
  // A value that is not an object gives default objectives.
  EXPECT_EQ(parse_team_objectives(bj::value("team")), TeamObjectives{});
}

// The patch is the first two dot-separated parts, each one or more ASCII digits, joined by a dot.
// Leading zeros are kept. Anything else gives an empty patch, including a single part, an empty
// part, letters and non-ASCII digits.
TEST(PatchFromVersion, MajorAndMinorDigitsOnly) {
  struct Case { const char* version; const char* patch; };
  const Case cases[] = {
      {"14.23.548.1234", "14.23"}, {"15.1", "15.1"}, {"05.01.2", "05.01"}, {"14", ""}, {"14..2", ""},
      {"v14.2", ""}, {"14.2a.1", ""}, {"", ""}, {".1", ""}, {"14.", ""}, {"١٤.2", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(patch_from_version(c.version), c.patch) << c.version;
}

// A summary written out and read back must equal the one read from the arena fixture.
TEST(MatchSummaryRecord, StoredRecordRoundTripsAndDefaultsLateKeys) {
  auto summary = parse_match_summary(fixture_json("match_arena.json"));
  ASSERT_TRUE(summary);
  auto back = json::read_record<MatchSummary>(json::write_record(*summary));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, *summary);

  // Records written before `full`, `teams`, `v`, `patch` and the late
  // participant fields existed still read.
  auto old = json::read_record<MatchSummary>(R"({"participants":[{"puuid":"p","riotId":"A#B","championId":1,
      "teamId":100,"win":true,"kills":1,"deaths":2,"assists":3,"cs":4,"gold":5,"damage":6,"vision":7,"level":8,
      "position":"TOP","items":[1,2,3,4,5,6,7],"spells":[4,14],"keystone":8010,"subStyle":8400}],
      "remake":false,"duration":1800,"created":1,"queueId":420,"id":"EUW1_1"})");
  ASSERT_TRUE(old) << old.error();
  EXPECT_FALSE(old->full);
  EXPECT_TRUE(old->teams.empty());
  EXPECT_EQ(old->v, 0u);
  EXPECT_EQ(old->patch, "");
  EXPECT_EQ(old->participants[0].augments, std::vector<std::int64_t>{});
  EXPECT_EQ(old->participants[0].damageTaken, 0);

  // A team record written without atakhan still reads, with atakhan set to 0.
  auto team = json::read_record<TeamObjectives>(
      R"({"teamId":100,"win":true,"towers":1,"inhibitors":0,"dragons":2,"barons":0,"heralds":1,"grubs":3})");
  ASSERT_TRUE(team) << team.error();
  EXPECT_EQ(team->atakhan, 0);
}

// Each stored record breaks exactly one rule: a missing required key, a repeated key, a float
// where an integer belongs, or v outside its range.
TEST(MatchSummaryRecord, StoredRecordRejectsMissingRequiredAndDuplicateKeys) {
  const char* cases[] = {
      // `created` missing
      R"({"id":"X","queueId":1,"duration":1,"remake":false,"participants":[]})",
      // `duration` twice
      R"({"id":"X","queueId":1,"created":1,"duration":1,"duration":2,"remake":false,"participants":[]})",
      // `subStyle` missing in a participant
      R"({"id":"X","queueId":1,"created":1,"duration":1,"remake":false,"participants":[{"puuid":"p","riotId":"",
        "championId":1,"teamId":100,"win":true,"kills":1,"deaths":2,"assists":3,"cs":4,"gold":5,"damage":6,
        "vision":7,"level":8,"position":"","items":[0,0,0,0,0,0,0],"spells":[0,0],"keystone":0}]})",
      // `grubs` missing in a team
      R"({"id":"X","queueId":1,"created":1,"duration":1,"remake":false,"participants":[],
        "teams":[{"teamId":100,"win":true,"towers":1,"inhibitors":0,"dragons":2,"barons":0,"heralds":1}]})",
      // a float where an integer belongs
      R"({"id":"X","queueId":420.0,"created":1,"duration":1,"remake":false,"participants":[]})",
      // `v` outside its unsigned 32-bit range
      R"({"id":"X","queueId":1,"created":1,"duration":1,"remake":false,"participants":[],"v":-1})",
  };
  for (const char* c : cases) EXPECT_FALSE(json::read_record<MatchSummary>(c)) << c;
}

}  // namespace tarnwick::match_summary_test
