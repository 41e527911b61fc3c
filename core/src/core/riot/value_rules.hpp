#pragma once
// How the readers of outside JSON (Riot, Data Dragon, CommunityDragon) take
// one value: they never fail on a missing or mistyped field but take the
// rule's default. A null pointer stands for a missing key.
#include <boost/json/value.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::riot {

namespace bj = boost::json;

// A JSON integer in the signed 64-bit range; anything else (12.0 included) 0.
std::int64_t int_rule(const bj::value* v);

// Only for the "challenges" figures: integers pass through a double (so they
// saturate at the 64-bit limits), fractions round half away from zero.
std::int64_t rounded_rule(const bj::value* v);

// A JSON string, else the empty text.
std::string text_rule(const bj::value* v);

// JSON true, else false.
bool flag_rule(const bj::value* v);

// Static-data ids and names: a string gives itself, a number its JSON text
// form; anything else is missing.
std::optional<std::string> name_rule(const bj::value* v);

// A JSON integer in the signed 64-bit range, else nothing.
std::optional<std::int64_t> exact_i64(const bj::value* v);

// The member `key` of `v` when `v` is an object holding it, else null.
const bj::value* member(const bj::value& v, std::string_view key);
const bj::value* member(const bj::value* v, std::string_view key);

// Element `index` of `v` when `v` is an array long enough, else null.
const bj::value* element(const bj::value* v, std::size_t index);

}  // namespace tarnwick::riot
