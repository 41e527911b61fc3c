/*
 * Tests the reader that turns a full match-timeline document into a KillTimeline. It fills player
 * ids by participant number, collects champion kills with their damage lists, counts elder dragons
 * per team and records whether a game-end event was seen. The timeline helper wraps participant
 * and event lists in a one-frame document, so each rule can be probed alone. Results are also
 * checked against the stored-record reader and writer, whose output must match the fixture byte
 * for byte. Size bounds are tested at the limit and one past it, and wrong shapes must give no
 * record.
 */
#include "core/riot/kill_timeline.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <functional>

#include "core_fixtures.hpp"
#include "core/json/describe.hpp"

namespace bj = boost::json;
namespace tarnwick::kill_timeline_test {

using tarnwick::testing::fixture_json;
using tarnwick::testing::fixture_text;

namespace {

// Both arguments are pasted in as raw text, so each must itself be valid JSON or bj::parse throws.
bj::value timeline(const char* participants, const char* events) {
  return bj::parse(std::string(R"({"info":{"participants":)") + participants + R"(,"frames":[{"events":)" + events +
                   "}]}}");
}

}  // namespace

// The expected record was computed from the fixture independently of this reader.
TEST(KillTimeline, ReadsFixtureLikeTheExpectedRecord) {
  auto kills = parse_timeline_kills(fixture_json("timeline.json"));
  ASSERT_TRUE(kills);
  auto expected = json::read_record<KillTimeline>(fixture_text("timeline_kills.json"));
  ASSERT_TRUE(expected) << expected.error();
  EXPECT_EQ(*kills, *expected);
  EXPECT_EQ(json::write_record(*kills), fixture_text("timeline_kills.json"));

  EXPECT_TRUE(kills->ended);
  EXPECT_EQ(kills->elder, (std::array<std::int64_t, 2>{1, 1}));
  ASSERT_EQ(kills->kills.size(), 4u);
  EXPECT_TRUE(kills->kills[2].received.empty());  // a kill without a damage list still counts
  EXPECT_EQ(kills->kills[2].victimId, 8);
  EXPECT_EQ(kills->v, 2u);
}

// Only an entry whose participantId is an integer from 1 to 10 and whose puuid is text fills slot
// participantId-1. A later entry for the same number replaces the earlier one, so slot 3 holds
// "second". Number 10 without a puuid, and number 2 with a non-text puuid, both leave their slots
// empty.
TEST(KillTimeline, ParticipantNumbersOneToTenOnly) {
  auto t = parse_timeline_kills(timeline(R"([
      {"participantId":1,"puuid":"a"},{"participantId":11,"puuid":"x"},{"participantId":0,"puuid":"x"},
      {"participantId":-1,"puuid":"x"},{"participantId":3.0,"puuid":"x"},{"participantId":4,"puuid":"first"},
      {"participantId":4,"puuid":"second"},{"participantId":10},"junk",{"participantId":2,"puuid":7}])",
                                         "[]"));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->puuids, (std::array<std::string, 10>{"a", "", "", "second", "", "", "", "", "", ""}));
}

// A kill counts only when type is exactly "CHAMPION_KILL". A victimDamageReceived that is not an
// array gives an empty damage list.
TEST(KillTimeline, EventsByType) {
  auto t = parse_timeline_kills(timeline("[]", R"([
      {"type":"ELITE_MONSTER_KILL","monsterSubType":"ELDER_DRAGON","killerTeamId":200},
      {"type":"ELITE_MONSTER_KILL","monsterSubType":"ELDER_DRAGON","killerTeamId":300},
      {"type":"ELITE_MONSTER_KILL","monsterSubType":"ELDER_DRAGON","killerTeamId":100.0},
      {"type":"ELITE_MONSTER_KILL","monsterSubType":"FIRE_DRAGON","killerTeamId":100},
      {"type":"champion_kill","victimId":1},
      {"type":5,"victimId":1},
      {"type":"CHAMPION_KILL","victimId":2,"victimDamageReceived":{}},
      {"type":"CHAMPION_KILL","victimId":3,"victimDamageReceived":[7,
        {"participantId":4,"type":"OTHER","spellName":"JinxQ","spellSlot":0,"basic":true,
         "physicalDamage":120.5,"magicDamage":30,"trueDamage":2}]}])"));
  ASSERT_TRUE(t);
  // Only the team-200 elder counts: 300 is not a team, 100.0 is not an integer and the fire dragon
  // is not an elder. Index 1 therefore belongs to team 200.
  EXPECT_EQ(t->elder, (std::array<std::int64_t, 2>{0, 1}));
  EXPECT_FALSE(t->ended);
  ASSERT_EQ(t->kills.size(), 2u);
  EXPECT_EQ(t->kills[0], (KillEvent{2, {}}));
  ASSERT_EQ(t->kills[1].received.size(), 2u);
  // The bare 7 in the damage list still takes a slot, as a default entry.
  EXPECT_EQ(t->kills[1].received[0], DamageEntry{});
  // The source "type" becomes kind. physicalDamage of 120.5 fails the integer rule and reads as 0.
  EXPECT_EQ(t->kills[1].received[1], (DamageEntry{4, "OTHER", "JinxQ", 0, true, 0, 30, 2}));
}

// A frame that is not an object, or whose events member is not an array, is skipped without
// failing the read. A GAME_END event in a later frame still sets ended.
TEST(KillTimeline, FramesThatAreNotUsableAreSkipped) {
  auto t = parse_timeline_kills(bj::parse(R"({"info":{"participants":[],"frames":[
      5, {"events":{}}, {}, {"events":[{"type":"GAME_END"}]}]}})"));
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->ended);

  // No frames at all gives an empty record, not a failure.
  auto empty = parse_timeline_kills(bj::parse(R"({"info":{"participants":[],"frames":[]}})"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->kills.empty());
  EXPECT_FALSE(empty->ended);
  EXPECT_EQ(empty->elder, (std::array<std::int64_t, 2>{0, 0}));
}

// A record needs info to be an object whose participants and frames are both arrays.
TEST(KillTimeline, WrongShapeGivesNoRecord) {
  const char* cases[] = {
      R"([])",
      R"({"info":{"participants":[]}})",
      R"({"info":{"frames":[]}})",
      R"({"info":{"participants":{},"frames":[]}})",
      R"({"info":{"participants":[],"frames":{}}})",
      R"({"info":[]})",
      R"({"metadata":{}})",
  };
  for (const char* c : cases) EXPECT_FALSE(parse_timeline_kills(bj::parse(c))) << c;
}

// A document holding more than any game's timeline is no timeline: no record.
// Each case is read at its bound first, then one past it.
TEST(KillTimeline, MoreThanAnyGameHoldsGivesNoRecord) {
  // kill is the smallest event that counts as a kill. other counts toward the event bound but not
  // toward kills.
  const bj::object kill{{"type", "CHAMPION_KILL"}, {"victimId", 1}};
  const bj::object other{{"type", "ITEM_PURCHASED"}};
  auto document = [](bj::array participants, bj::array frames) {
    return bj::value{{"info", {{"participants", std::move(participants)}, {"frames", std::move(frames)}}}};
  };
  auto one_frame = [](bj::array events) { return bj::array{bj::object{{"events", std::move(events)}}}; };
  // Returns a kill whose damage list holds the given number of empty objects, each counting as one
  // entry.
  auto kill_with_damage = [&](std::size_t entries) {
    bj::object event = kill;
    event["victimDamageReceived"] = bj::array(entries, bj::object{});
    return event;
  };
  struct Case {
    const char* what;
    std::function<bj::value(std::size_t)> make;
    std::size_t bound;
  };
  const Case cases[] = {
      {"participants",
       [&](std::size_t n) { return document(bj::array(n, bj::object{{"participantId", 1}}), {}); },
       kMaxTimelineParticipants},
      {"frames", [&](std::size_t n) { return document({}, bj::array(n, bj::object{})); }, kMaxTimelineFrames},
      {"events over several frames",
       [&](std::size_t n) {
         // Splitting n over two frames shows the event bound is a total across frames, not a limit
         // per frame.
         bj::array frames{bj::object{{"events", bj::array(n / 2, other)}},
                          bj::object{{"events", bj::array(n - n / 2, other)}}};
         return document({}, std::move(frames));
       },
       kMaxTimelineEvents},
      {"kills", [&](std::size_t n) { return document({}, one_frame(bj::array(n, kill))); }, kMaxTimelineKills},
      {"damage entries",
       [&](std::size_t n) {
         // In the same way, splitting the damage entries over two kills shows that bound is a
         // total across kills.
         return document({}, one_frame(bj::array{kill_with_damage(n / 2), kill_with_damage(n - n / 2)}));
       },
       kMaxTimelineDamageEntries},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(parse_timeline_kills(c.make(c.bound))) << c.what;
    EXPECT_FALSE(parse_timeline_kills(c.make(c.bound + 1))) << c.what;
  }
}

// In the stored record, ended and received are required while elder and v may be left out.
TEST(KillTimelineRecord, RoundTripAndStoredDefaults) {
  auto kills = parse_timeline_kills(fixture_json("timeline.json"));
  ASSERT_TRUE(kills);
  auto back = json::read_record<KillTimeline>(json::write_record(*kills));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, *kills);

  // This record is written without elder and v, and both read as zero.
  auto old = json::read_record<KillTimeline>(R"({"puuids":["a","","","","","","","","",""],"kills":[],"ended":true})");
  ASSERT_TRUE(old) << old.error();
  EXPECT_EQ(old->elder, (std::array<std::int64_t, 2>{0, 0}));
  EXPECT_EQ(old->v, 0u);

  // In order, these records fail for: no ended, ended twice, nine ids, a kill without received,
  // and an entry without trueDmg.
  const char* unreadable[] = {
      R"({"puuids":["","","","","","","","","",""],"kills":[]})",
      R"({"puuids":["","","","","","","","","",""],"kills":[],"ended":true,"ended":false})",
      R"({"puuids":["","","","","","","","",""],"kills":[],"ended":true})",
      R"({"puuids":["","","","","","","","","",""],"kills":[{"victimId":1}],"ended":true})",
      R"({"puuids":["","","","","","","","","",""],"kills":[{"victimId":1,"received":[{"participantId":1,
          "kind":"OTHER","spellName":"","spellSlot":0,"basic":false,"physical":1,"magic":2}]}],"ended":true})",
  };
  for (const char* c : unreadable) EXPECT_FALSE(json::read_record<KillTimeline>(c)) << c;
}

}  // namespace tarnwick::kill_timeline_test
