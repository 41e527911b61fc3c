/*
 * Tests the readers that turn league-entry and account responses into RankEntry and PlayerRef, the
 * one-key helpers json_i64 and json_string, and the stored-record form of both types. The readers
 * put defaults in place of mistyped fields and keep going. The one exception is an account whose
 * puuid is missing or not text, which is an error.
 */
#include "core/riot/league_account.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include "core/json/describe.hpp"

namespace bj = boost::json;
namespace tarnwick::league_account_test {


// Each array element gives one RankEntry, and a non-object element gives a default entry. In
// entries[1], the missing rank reads as "" and the text wins "3" reads as 0. Keys the reader does
// not use, like leagueId and hotStreak, are ignored.
TEST(LeagueEntries, OneEntryPerElementInOrder) {
  auto entries = parse_league_entries(bj::parse(R"([
    {"leagueId":"x","queueType":"RANKED_FLEX_SR","tier":"GOLD","rank":"II","leaguePoints":75.0,"wins":10,"losses":8},
    {"queueType":"RANKED_SOLO_5x5","tier":"SILVER","leaguePoints":12,"wins":"3","losses":4,"hotStreak":false},
    {"queueType":"RANKED_SOLO_5x5","tier":"BRONZE","rank":"IV","leaguePoints":0,"wins":1,"losses":1},
    "not an entry"
  ])"));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], (RankEntry{"RANKED_FLEX_SR", "GOLD", "II", 0, 10, 8}));  // 75.0 is no integer
  EXPECT_EQ(entries[1], (RankEntry{"RANKED_SOLO_5x5", "SILVER", "", 12, 0, 4}));
  EXPECT_EQ(entries[2].tier, "BRONZE");  // the same queue twice: both kept
  EXPECT_EQ(entries[3], RankEntry{});
}

// "[]" is an array but an empty one. The other documents are not arrays.
TEST(LeagueEntries, NonArrayDocumentsGiveNothing) {
  for (const char* doc : {"[]", "{}", "null", "\"RANKED\"", "5"})
    EXPECT_TRUE(parse_league_entries(bj::parse(doc)).empty()) << doc;
}

TEST(Account, NeedsATextPuuid) {
  auto full = parse_account(bj::parse(R"({"puuid":"abc","gameName":"Quill","tagLine":"EUW"})"));
  ASSERT_TRUE(full);
  EXPECT_EQ(*full, (PlayerRef{"abc", "Quill", "EUW"}));

  // An empty puuid is still text, so the account is accepted.
  auto bare = parse_account(bj::parse(R"({"puuid":""})"));
  ASSERT_TRUE(bare);
  EXPECT_EQ(*bare, PlayerRef{});

  auto mistyped = parse_account(bj::parse(R"({"puuid":"abc","gameName":5})"));
  ASSERT_TRUE(mistyped);
  EXPECT_EQ(mistyped->gameName, "");

  // Every failure carries the same error message.
  for (const char* doc : {R"({"puuid":5})", R"({"puuid":["abc"]})", R"({"gameName":"x"})", R"([])", "null"}) {
    auto r = parse_account(bj::parse(doc));
    ASSERT_FALSE(r) << doc;
    EXPECT_EQ(r.error(), "Bad account response");
  }
}

// Only integers that fit in int64 count. The float 42.0, text and 2^64-1 all read as 0, as do a
// missing key and a value that is not an object.
TEST(OneKeyAccessors, FollowTheIntegerAndTextRules) {
  bj::value v = bj::parse(R"({"n":42,"f":42.0,"t":"text","big":18446744073709551615})");
  EXPECT_EQ(json_i64(v, "n"), 42);
  EXPECT_EQ(json_i64(v, "f"), 0);
  EXPECT_EQ(json_i64(v, "t"), 0);
  EXPECT_EQ(json_i64(v, "big"), 0);
  EXPECT_EQ(json_i64(v, "missing"), 0);
  EXPECT_EQ(json_i64(bj::value("n"), "n"), 0);
  EXPECT_EQ(json_string(v, "t"), "text");
  EXPECT_EQ(json_string(v, "n"), "");
  EXPECT_EQ(json_string(bj::array{}, "t"), "");
}

TEST(LeagueRecords, RoundTrip) {
  RankEntry entry{"RANKED_SOLO_5x5", "EMERALD", "III", 55, 120, 111};
  // The stored keys differ from the response: the division is the response's rank and lp is its
  // leaguePoints.
  EXPECT_EQ(json::write_record(entry),
            R"({"queue":"RANKED_SOLO_5x5","tier":"EMERALD","division":"III","lp":55,"wins":120,"losses":111})");
  EXPECT_EQ(json::read_record<RankEntry>(json::write_record(entry)).value(), entry);

  PlayerRef ref{"p", "Quill \"Q\" Harrow", "ÉUW"};
  EXPECT_EQ(json::write_record(ref), R"({"puuid":"p","gameName":"Quill \"Q\" Harrow","tagLine":"ÉUW"})");
  EXPECT_EQ(json::read_record<PlayerRef>(json::write_record(ref)).value(), ref);
  // A repeated key makes the record unreadable.
  EXPECT_FALSE(json::read_record<PlayerRef>(R"({"puuid":"p","gameName":"a","tagLine":"b","tagLine":"c"})"));
}

}  // namespace tarnwick::league_account_test
