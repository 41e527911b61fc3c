/*
 * Tests the describe-based JSON mapping of records. write_record writes members in declared order
 * with null for an empty optional. read_record and read_json read strictly and fail with an error
 * that names the problem and, for nested values, a path. Sample combines an optional, a double, a
 * narrow unsigned type, nested records, a fixed-size array and a map of optionals, plus one member
 * that json_defaulted_keys lets a reader omit.
 */
#include "core/json/describe.hpp"

#include <gtest/gtest.h>

namespace tarnwick::describe_test {

struct Inner {
  std::int64_t n = 0;
  friend bool operator==(const Inner&, const Inner&) = default;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (n))

struct Sample {
  std::string name;
  std::optional<std::int64_t> count;
  double ratio = 0;
  std::uint32_t v = 0;
  std::vector<Inner> inners;
  std::array<bool, 2> flags{};
  std::unordered_map<std::string, std::optional<std::string>> notes;
  // Listed in json_defaulted_keys, so a text without "late" reads successfully and keeps 7.
  std::int64_t late = 7;
  friend bool operator==(const Sample&, const Sample&) = default;
};
BOOST_DESCRIBE_STRUCT(Sample, (), (name, count, ratio, v, inners, flags, notes, late))

constexpr std::array<std::string_view, 1> json_defaulted_keys(const Sample*) { return {"late"}; }

TEST(DescribedRecords, WriteInDeclaredOrderWithNullForEmptyOptional) {
  // 4000000000 exceeds a signed 32-bit range but fits the uint32_t member; ratio 62 must come out
  // as "62.0" and the empty map as "{}".
  Sample s{.name = "a", .ratio = 62, .v = 4000000000u, .inners = {{1}, {-2}}, .flags = {true, false}};
  EXPECT_EQ(json::write_record(s),
            R"({"name":"a","count":null,"ratio":62.0,"v":4000000000,"inners":[{"n":1},{"n":-2}],)"
            R"("flags":[true,false],"notes":{},"late":7})");
  s.count = 3;
  // A map value holding nullopt is written as null and has to read back as nullopt for the round
  // trip to compare equal.
  s.notes["k"] = std::nullopt;
  EXPECT_EQ(json::read_record<Sample>(json::write_record(s)).value(), s);
}

TEST(DescribedRecords, StrictReadRules) {
  // Keys come in any order and the unknown key "x" is ignored whatever its value; "count" is
  // absent and still accepted.
  auto ok = json::read_record<Sample>(
      R"({"late":1,"flags":[false,true],"inners":[],"v":0,"ratio":1,"name":"x","notes":{"a":"b","c":null},"x":[{}]})");
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ(ok->count, std::nullopt);  // an optional may be absent
  EXPECT_EQ(ok->ratio, 1.0);           // any number reads as a double
  EXPECT_EQ(ok->late, 1);

  auto defaulted = json::read_record<Sample>(R"({"name":"x","count":null,"ratio":0,"v":0,"inners":[],"flags":[true,true],"notes":{}})");
  ASSERT_TRUE(defaulted) << defaulted.error();
  EXPECT_EQ(defaulted->late, 7);

  struct Case { const char* text; const char* error_part; };
  // The expected error fragments show what the reader refuses: duplicate keys, a float for an
  // integer member, a value beyond uint32_t, wrong element counts or types, a non-object, and
  // trailing text. Nested paths such as "$.inners.n" leave out the array index.
  const Case cases[] = {
      {R"({"ratio":0,"v":0,"inners":[],"flags":[true,true],"notes":{}})", "missing field `name`"},
      {R"({"name":"x","name":"y","ratio":0,"v":0,"inners":[],"flags":[true,true],"notes":{}})", "duplicate key"},
      {R"({"name":"x","count":1.0,"ratio":0,"v":0,"inners":[],"flags":[true,true],"notes":{}})", "$.count"},
      {R"({"name":"x","ratio":0,"v":4294967296,"inners":[],"flags":[true,true],"notes":{}})", "out of range"},
      {R"({"name":"x","ratio":0,"v":0,"inners":[{"n":"1"}],"flags":[true,true],"notes":{}})", "$.inners.n"},
      {R"({"name":"x","ratio":0,"v":0,"inners":[{}],"flags":[true,true],"notes":{}})", "missing field `n`"},
      {R"({"name":"x","ratio":0,"v":0,"inners":[],"flags":[true],"notes":{}})", "expected 2 elements"},
      {R"({"name":"x","ratio":0,"v":0,"inners":[],"flags":[true,1],"notes":{}})", "expected a boolean"},
      {R"({"name":"x","ratio":"0","v":0,"inners":[],"flags":[true,true],"notes":{}})", "expected a number"},
      {R"({"name":"x","ratio":0,"v":0,"inners":[],"flags":[true,true],"notes":[]})", "expected an object"},
      {R"([])", "expected an object"},
      {R"({"name":"x","ratio":0,"v":0,"inners":[],"flags":[true,true],"notes":{}} x)", "trailing"},
  };
  // Each text differs from a valid record in one place, so its error must contain that fragment.
  for (const auto& c : cases) {
    auto r = json::read_record<Sample>(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_NE(r.error().find(c.error_part), std::string::npos) << c.text << " -> " << r.error();
  }
}

TEST(DescribedRecords, IntegerRangesPerMemberType) {
  // One past INT64_MAX fails while INT64_MIN reads; a negative number fails for an unsigned type,
  // and exponent notation is not read as an integer.
  EXPECT_FALSE(json::read_json<std::int64_t>("9223372036854775808"));
  EXPECT_EQ(json::read_json<std::int64_t>("-9223372036854775808").value(), INT64_MIN);
  EXPECT_EQ(json::read_json<std::uint64_t>("18446744073709551615").value(), UINT64_MAX);
  EXPECT_FALSE(json::read_json<std::uint32_t>("-1"));
  EXPECT_FALSE(json::read_json<std::int64_t>("1e2"));
}

}  // namespace tarnwick::describe_test
