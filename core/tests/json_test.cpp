/*
 * Tests the json module's writers and readers. format_double writes the shortest text that reads
 * back as the same double, marking integral values as floats. write keeps insertion order,
 * write_pretty indents, and sort_keys reorders keys by bytes. read_strict rejects duplicate keys
 * and bounds depth and the bytes a value holds, while read_lenient lets a later duplicate key win.
 * The number tests check that each reader returns exactly the bits format_double was given.
 */
#include "core/json/json.hpp"

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <random>
#include <string>

namespace bj = boost::json;
namespace tarnwick::json_test {


TEST(JsonNumbers, ShortestRoundTripFormWithFloatMarker) {
  struct Case { double value; const char* text; };
  // Integral doubles get ".0", large magnitudes use an exponent such as "1e+21", negative zero
  // keeps its sign, and infinity or NaN become null.
  const Case cases[] = {
      {62.0, "62.0"}, {0.1, "0.1"}, {-0.0, "-0.0"}, {1.5, "1.5"},
      {1e21, "1e+21"}, {0.30000000000000004, "0.30000000000000004"},
      {std::numeric_limits<double>::infinity(), "null"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(json::format_double(c.value), c.text) << c.text;
}

TEST(JsonWrite, CompactKeepsOrderAndEscapes) {
  bj::object o;
  o["b"] = 1;
  o["a"] = "x\"\n\x01é";
  o["c"] = bj::array{nullptr, true, 2.0};
  EXPECT_EQ(json::write(o), R"({"b":1,"a":"x\"\n\u0001é","c":[null,true,2.0]})");
}

TEST(JsonWrite, PrettyUsesTwoSpacesAndNoFinalNewline) {
  bj::object o;
  o["a"] = nullptr;
  o["list"] = bj::array{1, bj::object{}};
  o["empty"] = bj::array{};
  // Empty containers stay on one line as {} and [], and the text ends at the closing brace.
  EXPECT_EQ(json::write_pretty(o),
            "{\n  \"a\": null,\n  \"list\": [\n    1,\n    {}\n  ],\n  \"empty\": []\n}");
}

TEST(JsonWrite, SortKeysOrdersByBytesRecursively) {
  bj::value v = bj::object{{"b", bj::object{{"z", 1}, {"Z", 2}}}, {"a", bj::array{bj::object{{"y", 1}, {"x", 2}}}}};
  json::sort_keys(v);
  // Byte order puts "Z" before "z", and objects inside arrays are sorted too.
  EXPECT_EQ(json::write(v), R"({"a":[{"x":2,"y":1}],"b":{"Z":2,"z":1}})");
}

TEST(JsonReadStrict, AcceptsAndRejects) {
  struct Case { const char* text; bool ok; };
  // Duplicate keys fail at any depth but not across sibling objects; empty text fails, while a
  // bare scalar is a whole document.
  const Case cases[] = {
      {R"( {"a":1,"b":[1,2.5,"x"]} )", true},
      {R"({"a":1,"a":2})", false},
      {R"({"o":{"k":1,"k":1}})", false},
      {R"([{"k":1},{"k":1}])", true},  // same key in sibling objects is fine
      {"{} x", false},
      {"", false},
      {"[1,]", false},
      {"12", true},
  };
  for (const auto& c : cases) EXPECT_EQ(json::read_strict(c.text).has_value(), c.ok) << c.text;
}

TEST(JsonReadStrict, DuplicateKeyErrorNamesTheKey) {
  auto r = json::read_strict(R"({"gameName":"a","gameName":"b"})");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("gameName"), std::string::npos);
}

TEST(JsonReadStrict, BoundsDepth) {
  std::string deep(100, '[');
  deep += std::string(100, ']');
  // 100 levels of nesting fail under a limit of 64 and pass under 128.
  EXPECT_FALSE(json::read_strict(deep, 64));
  EXPECT_TRUE(json::read_strict(deep, 128));
}

// Boost's own parse into a counting resource: what the value really holds.
std::size_t value_bytes(const std::string& text) {
  // Keeps a running count of bytes allocated and not yet freed by the value parsed into it.
  struct Counting : bj::memory_resource {
    std::size_t live = 0;
    void* do_allocate(std::size_t n, std::size_t align) override {
      live += n;
      return ::operator new(n, std::align_val_t(align));
    }
    void do_deallocate(void* p, std::size_t n, std::size_t align) override {
      live -= n;
      ::operator delete(p, std::align_val_t(align));
    }
    bool do_is_equal(const bj::memory_resource& other) const noexcept override { return this == &other; }
  } counting;
  // counting is declared before value, so it outlives the value's deallocations; live is read
  // while the value still exists, giving the bytes it holds.
  bj::value value = bj::parse(text, bj::storage_ptr(&counting));
  return counting.live;
}

// A JSON array of `count` copies of `element`, comma-separated.
std::string repeated(std::size_t count, const std::string& element) {
  std::string out = "[";
  for (std::size_t i = 0; i < count; ++i) out += (i ? "," : "") + element;
  return out + "]";
}

// The budget is in bytes the value holds, not bytes of text: each kind of
// document passes with twice its real size and fails with half of it.
TEST(JsonReadStrict, BudgetBoundsWhatTheValueHolds) {
  std::string members = "{";
  // One object with 5000 integer members, key0 through key4999.
  for (int i = 0; i < 5000; ++i) members += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
  members += "}";
  // Empty objects, empty arrays, a wide object, long strings and small nested objects, each laid
  // out differently in memory.
  const std::string kinds[] = {
      repeated(200'000, "{}"),
      repeated(200'000, "[]"),
      members,
      repeated(2000, "\"" + std::string(500, 'x') + "\""),
      repeated(20'000, R"({"type":"CHAMPION_KILL","position":{"x":1,"y":2.5}})"),
  };
  for (const auto& text : kinds) {
    SCOPED_TRACE(text.substr(0, 40));
    const std::size_t real = value_bytes(text);
    // Twice the real size must pass and write the same as an unbudgeted read.
    auto within = json::read_strict(text, json::default_max_depth, 2 * real);
    ASSERT_TRUE(within) << within.error();
    EXPECT_EQ(json::write(*within), json::write(json::read_strict(text).value()));
    auto over = json::read_strict(text, json::default_max_depth, real / 2);
    ASSERT_FALSE(over);
    // Half the real size must fail with exactly the too_large error.
    EXPECT_EQ(over.error(), json::too_large);
  }
}

TEST(JsonReadStrict, KeepsIntegersAndFloatsApart) {
  EXPECT_EQ(json::write(json::read_strict(R"( {"k":"v","a":["x",{"":"y"}]} )").value()), R"({"k":"v","a":["x",{"":"y"}]})");
  // 12 stays int64 and 12.0 a double, while UINT64_MAX comes back as uint64 instead of
  // overflowing; the written text matches the input.
  auto v = json::read_strict(R"([12, 12.0, 18446744073709551615, -3])").value();
  const auto& a = v.as_array();
  EXPECT_TRUE(a[0].is_int64());
  EXPECT_TRUE(a[1].is_double());
  EXPECT_TRUE(a[2].is_uint64());
  EXPECT_EQ(json::write(v), "[12,12.0,18446744073709551615,-3]");
}

// Doubles that Boost.JSON 1.81's own parser reads one ulp off.
constexpr double kMisreadByBoost[] = {
    22.746633529663086, 0.9936527282127801, 0.14387870248552823, 0.46413250549072915, 9.760355075735633,
    54.635177393570004, 116.03672135799319, 6.597107995749348e+185, -1.0140444826936111e-75,
};

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

TEST(JsonNumbers, ReadersGiveBackTheDoubleThatWasWritten) {
  // Each double is formatted, then read alone by both readers and again nested inside an object
  // and an array, and must come back bit for bit.
  for (double d : kMisreadByBoost) {
    const std::string text = json::format_double(d);
    // Alone, inside containers, and through both readers.
    for (const auto& read : {json::read_strict(text), json::read_lenient(text)}) {
      ASSERT_TRUE(read && read->is_double()) << text;
      EXPECT_TRUE(same_bits(read->get_double(), d)) << text;
    }
    auto nested = json::read_strict(R"({"a":[1,)" + text + "]}").value();
    EXPECT_TRUE(same_bits(nested.at("a").at(1).get_double(), d)) << text;
  }
  // Other spellings of a number, and texts out of a double's range (read, not refused).
  struct Case { const char* text; double value; };
  // An upper-case exponent, negative zero, the smallest subnormal, overflow to infinity, underflow
  // to zero and a 30-digit integer all read as doubles.
  const Case cases[] = {
      {"2.2746633529663086E+1", 22.746633529663086}, {"-0.0", -0.0}, {"5e-324", 5e-324},
      {"1e400", std::numeric_limits<double>::infinity()}, {"1e-400", 0.0},
      {"123456789012345678901234567890", 1.2345678901234568e29},
  };
  for (const auto& c : cases) {
    auto read = json::read_strict(c.text);
    ASSERT_TRUE(read && read->is_double()) << c.text;
    EXPECT_TRUE(same_bits(read->get_double(), c.value)) << c.text;
  }
}

TEST(JsonNumbers, RandomDoublesSurviveWriteAndRead) {
  // A fixed seed repeats the same 200000 finite bit patterns on every run; non-finite patterns are
  // skipped and do not count toward the total.
  std::mt19937_64 bits(20261215);
  int checked = 0;
  while (checked < 200000) {
    const double d = std::bit_cast<double>(bits());
    if (!std::isfinite(d)) continue;
    ++checked;
    const std::string text = json::format_double(d);
    auto read = json::read_strict(text);
    ASSERT_TRUE(read && read->is_double()) << text;
    ASSERT_TRUE(same_bits(read->get_double(), d)) << text;
  }
}

TEST(JsonReadLenient, LaterKeyWinsOtherwiseAsStrict) {
  // The later "a" replaces the value but keeps the first key's position, and the nested duplicate
  // "k" takes its later array.
  EXPECT_EQ(json::write(json::read_lenient(R"({"a":1,"b":{"k":1,"k":[2]},"a":3})").value()), R"({"a":3,"b":{"k":[2]}})");
  for (const char* text : {"{} x", "", "[1,]", "{\"a\":}"}) EXPECT_FALSE(json::read_lenient(text)) << text;
  // read_lenient's depth limit lies between 32 and 33: 32 levels pass and 33 fail.
  EXPECT_TRUE(json::read_lenient(std::string(32, '[') + std::string(32, ']')));
  EXPECT_FALSE(json::read_lenient(std::string(33, '[') + std::string(33, ']')));
}

}  // namespace tarnwick::json_test
