// The rune page check: the first failed rule decides the sentence.
#include <gtest/gtest.h>

#include "imports/rune_page_rules.hpp"

namespace tarnwick::rune_page_rules_test {
namespace {

// Each tree is an id followed by its rows, with row 0 holding keystones. 8100 has a fifth row that
// a legal page never needs, 8000 lacks a third primary row, and 8400 has keystones only.
const std::vector<Tree> kTrees = {
    {8100, {{8112, 8128}, {8126, 8139}, {8138, 8136}, {8135, 8105}, {9999}}},
    {8300, {{8351}, {8306, 8304}, {8313, 8321}, {8347, 8410}}},
    {8000, {{8005}, {9101}, {9104}}},  // three rows only
    {8400, {{8437}}},                  // keystones only
};

struct Case {
  std::int64_t primary;
  std::int64_t secondary;
  std::vector<std::int64_t> perks;
  const char* expected;  // null: legal
};

TEST(RunePageRules, FirstFailedRuleDecides) {
  // Perks are read by position: keystone, primary rows 1 to 3, two secondary runes, then shards
  // for rows 1 to 3.
  const std::vector<std::int64_t> legal = {8112, 8126, 8138, 8135, 8306, 8313, 5008, 5008, 5011};
  // Copies the legal list on each call and replaces one position, so cases never affect each
  // other.
  auto with = [&](std::size_t at, std::int64_t id) {
    auto perks = legal;
    perks[at] = id;
    return perks;
  };
  // Rules are checked in order, so 5001,5008,5001 fails on shard row 1 even though row 3 would
  // accept 5001. The cases show row 1 taking 5008 and 5005, row 2 taking 5008 and 5010, and row 3
  // taking 5011 and 5001. A tree lacking a third primary row gives the shape sentence, not a row
  // sentence.
  const Case cases[] = {
      {8100, 8300, legal, nullptr},
      {1, 8300, {}, "Pick a primary tree."},
      {8100, 2, {}, "Pick a secondary tree."},
      {8100, 8100, {1, 2}, "The secondary tree must differ from the primary tree."},
      {8100, 8300, {8112, 8126, 8138, 8135, 8306, 8313, 5008, 5008},
       "A rune page needs a keystone, 3 primary runes, 2 secondary runes and 3 shards."},
      {8100, 8300, {8112, 8126, 8138, 8135, 8306, 8313, 5008, 5008, 5011, 5011},
       "A rune page needs a keystone, 3 primary runes, 2 secondary runes and 3 shards."},
      {8000, 8300, {8005, 9101, 9104, 1, 8306, 8313, 5008, 5008, 5011},
       "A rune page needs a keystone, 3 primary runes, 2 secondary runes and 3 shards."},
      {8100, 8300, with(0, 8126), "Pick a keystone."},
      {8100, 8300, {8112, 8138, 8126, 8135, 8306, 8313, 5008, 5008, 5011}, "Pick a rune in primary row 1."},
      {8100, 8300, with(3, 9999), "Pick a rune in primary row 3."},  // rows after 3 play no part
      {8100, 8300, with(4, 8351), "Pick two secondary runes."},       // a keystone of the secondary tree
      {8100, 8300, with(4, 8126), "Pick two secondary runes."},       // a rune of the primary tree
      {8100, 8400, with(4, 8437), "Pick two secondary runes."},       // keystone row only
      {8100, 8300, with(5, 8304), "The two secondary runes must come from different rows."},
      {8100, 8300, with(5, 8347), nullptr},  // rows 1 and 3
      {8100, 8300, {8112, 8126, 8138, 8135, 8306, 8313, 5008, 5008, 5001}, nullptr},
      {8100, 8300, {8112, 8126, 8138, 8135, 8306, 8313, 5001, 5008, 5001}, "Pick a stat shard in row 1."},
      {8100, 8300, {8112, 8126, 8138, 8135, 8306, 8313, 5005, 5005, 5011}, "Pick a stat shard in row 2."},
      {8100, 8300, {8112, 8126, 8138, 8135, 8306, 8313, 5008, 5010, 5008}, "Pick a stat shard in row 3."},
  };
  for (const auto& c : cases) {
    auto problem = validate_rune_page(kTrees, c.primary, c.secondary, c.perks);
    if (c.expected) EXPECT_EQ(problem, std::optional<std::string>(c.expected)) << ::testing::PrintToString(c.perks);
    else EXPECT_EQ(problem, std::nullopt) << ::testing::PrintToString(c.perks);
  }
}

}  // namespace
}  // namespace tarnwick::rune_page_rules_test
