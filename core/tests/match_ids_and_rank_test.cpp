/*
 * Tests small helpers: the number at the end of a match id, merging two id lists newest first,
 * mapping team positions to lanes, reading tier names, choosing the rank to compare against, and
 * building bench keys.
 */
#include <gtest/gtest.h>

#include "core/riot/match_ids.hpp"
#include "core/ranks/rank.hpp"

namespace tarnwick::match_ids_and_rank_test {

using Ids = std::vector<std::string>;

// The key is the text after the last underscore, or the whole id when there is no underscore. It
// may start with one plus sign and must otherwise be all digits that fit in 64 bits, or the key is
// 0. Leading zeros are allowed, so "X_00012" gives 12.
TEST(TrailingNumberKey, ReadsTheNumberAfterTheLastUnderscore) {
  struct Case { const char* id; std::uint64_t key; };
  const Case cases[] = {
      {"EUW1_7123456789", 7123456789}, {"42", 42}, {"EUW1_", 0}, {"EUW1_abc", 0}, {"EUW1_+7", 7},
      {"EUW1_-7", 0}, {"EUW1_+", 0}, {"EUW1_-", 0}, {"A_B_12", 12}, {"EUW1_12a", 0}, {"EUW1_ 12", 0},
      {"X_18446744073709551615", 18446744073709551615ull}, {"X_18446744073709551616", 0}, {"", 0},
      {"X_00012", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(trailing_number_key(c.id), c.key) << c.id;
}

TEST(MergeMatchIds, NewestFirstByNumber) {
  EXPECT_EQ(merge_match_ids({"EUW1_100", "EUW1_300"}, {"EUW1_200", "EUW1_300"}),
            (Ids{"EUW1_300", "EUW1_200", "EUW1_100"}));
  // Numbers, not text: 1000 sorts before 999.
  EXPECT_EQ(merge_match_ids({"NA1_999"}, {"NA1_1000"}), (Ids{"NA1_1000", "NA1_999"}));
  // Ids without a number sort last, in their input order.
  EXPECT_EQ(merge_match_ids({"EUW1_x", "EUW1_5"}, {"EUW1_", "42"}), (Ids{"42", "EUW1_5", "EUW1_x", "EUW1_"}));
}

TEST(MergeMatchIds, RemovesOnlyConsecutiveRepeats) {
  // Same number on two platforms: stable order keeps EUW1_5 NA1_5 EUW1_5, nothing adjacent to drop.
  EXPECT_EQ(merge_match_ids({"EUW1_5", "NA1_5"}, {"EUW1_5"}), (Ids{"EUW1_5", "NA1_5", "EUW1_5"}));
  // Three equal ids sort next to each other and collapse to one.
  EXPECT_EQ(merge_match_ids({"EUW1_5", "EUW1_5"}, {"EUW1_5"}), (Ids{"EUW1_5"}));
}

// The inputs are the even numbers 0 to 198 and the odd numbers 1 to 199. Only the hundred largest,
// 199 down to 100, remain.
TEST(MergeMatchIds, KeepsTheHundredNewest) {
  Ids first, second;
  for (int i = 0; i < 100; ++i) {
    first.push_back("EUW1_" + std::to_string(2 * i));
    second.push_back("EUW1_" + std::to_string(2 * i + 1));
  }
  Ids merged = merge_match_ids(first, second);
  ASSERT_EQ(merged.size(), 100u);
  EXPECT_EQ(merged.front(), "EUW1_199");
  EXPECT_EQ(merged.back(), "EUW1_100");
}

TEST(MergeMatchIds, FewerThanTwoIdsComeBackUnchanged) {
  EXPECT_EQ(merge_match_ids({}, {}), Ids{});
  EXPECT_EQ(merge_match_ids({}, {"x"}), Ids{"x"});
}

// Only the five upper-case team positions map to a lane. Lower case, short forms and other names
// give no lane.
TEST(NormalizeRole, ExactTeamPositionsOnly) {
  struct Case { const char* position; std::optional<std::string> lane; };
  const Case cases[] = {
      {"TOP", "top"}, {"JUNGLE", "jungle"}, {"MIDDLE", "mid"}, {"BOTTOM", "adc"}, {"UTILITY", "support"},
      {"middle", std::nullopt}, {"MID", std::nullopt}, {"", std::nullopt}, {"SUPPORT", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_role(c.position), c.lane) << c.position;
}

// The whole text must match a tier name, ignoring ASCII case only. Spaces, extra letters and
// UNRANKED are refused.
TEST(ParseTier, IgnoresAsciiCaseAndNothingElse) {
  struct Case { const char* text; std::optional<std::string> tier; };
  const Case cases[] = {
      {"GRANDMASTER", "grandmaster"}, {"GrandMaster", "grandmaster"}, {"iron", "iron"},
      {"CHALLENGER", "challenger"}, {"grand master", std::nullopt}, {" gold", std::nullopt},
      {"gold ", std::nullopt}, {"", std::nullopt}, {"UNRANKED", std::nullopt}, {"golden", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_tier(c.text), c.tier) << c.text;
}

// The solo-queue entry is used first. Flex is used only when there is no solo entry, and other
// queues are ignored. An empty solo tier counts as unranked rather than falling back to flex.
TEST(RankComparison, SoloBeforeFlexAndNotes) {
  const std::string unranked = "You're unranked, so there's no rank average to compare against.";
  struct Case { std::vector<RankEntry> entries; RankComparison expected; };
  const Case cases[] = {
      {{{"RANKED_FLEX_SR", "GOLD"}}, {"gold", std::nullopt}},
      {{{"RANKED_FLEX_SR", "GOLD"}, {"RANKED_SOLO_5x5", "SILVER"}}, {"silver", std::nullopt}},
      {{}, {std::nullopt, unranked}},
      {{{"RANKED_TFT", "DIAMOND"}}, {std::nullopt, unranked}},
      {{{"RANKED_SOLO_5x5", ""}, {"RANKED_FLEX_SR", "GOLD"}}, {std::nullopt, unranked}},
      // An unreadable solo tier does not fall back to flex.
      {{{"RANKED_SOLO_5x5", "Wood IV"}, {"RANKED_FLEX_SR", "GOLD"}},
       {std::nullopt, "Unrecognised tier \"Wood IV\": rank comparison skipped."}},
  };
  for (const auto& c : cases) EXPECT_EQ(rank_comparison(c.entries), c.expected);
}

// The three parts are always joined with two bars, even when every part is empty.
TEST(BenchKey, JoinsWithBars) {
  EXPECT_EQ(bench_key("MonkeyKing", "top", "gold"), "MonkeyKing|top|gold");
  EXPECT_EQ(bench_key("", "", ""), "||");
}

}  // namespace tarnwick::match_ids_and_rank_test
