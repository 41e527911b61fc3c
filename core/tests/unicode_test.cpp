/*
 * Checks the UTF-8 text helpers on raw byte strings: trim removes only Unicode White_Space from
 * both ends, validation rejects malformed sequences, and counting and prefixing treat each code
 * point as one unit.
 */
#include "core/text/unicode.hpp"

#include <gtest/gtest.h>

namespace tarnwick::unicode_test {


TEST(Unicode, TrimsUnicodeWhiteSpace) {
  EXPECT_EQ(text::trim("\u3000 Faker\u00A0\t"), "Faker");
  EXPECT_EQ(text::trim("  "), "");
  EXPECT_EQ(text::trim("a b"), "a b");
  EXPECT_EQ(text::trim("\xE2\x80\x8B" "x"), "\xE2\x80\x8B" "x");  // zero-width space is not White_Space
}

TEST(Unicode, ValidatesUtf8) {
  EXPECT_TRUE(text::is_valid_utf8("h\xC3\xA9llo \xF0\x9F\x98\x80"));
  EXPECT_FALSE(text::is_valid_utf8("\xC0\x80"));          // overlong
  EXPECT_FALSE(text::is_valid_utf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(text::is_valid_utf8("\xE2\x82"));          // truncated
}

TEST(Unicode, CountsCodePoints) {
  EXPECT_EQ(text::count_code_points("h\xC3\xA9\xF0\x9F\x98\x80"), 3u);
  EXPECT_EQ(text::first_code_points("h\xC3\xA9\xF0\x9F\x98\x80", 2), "h\xC3\xA9");
  // A lone invalid byte still counts as one code point, so the two-point prefix keeps it and the
  // first letter.
  EXPECT_EQ(text::first_code_points("\xFF" "ab", 2), "\xFF" "a");
}

}  // namespace tarnwick::unicode_test
