/*
 * Implements the lenient value rules the outside-JSON readers share: each takes a possibly null
 * value pointer and returns a default instead of failing. member and element pass null through, so
 * lookups can be chained. A path like member(member(p, a), b) ends in null on any missing step,
 * and the rule applied to it then gives its default.
 */
#include "core/riot/value_rules.hpp"

#include <cmath>
#include <limits>

#include "core/json/json.hpp"

namespace tarnwick::riot {

std::optional<std::int64_t> exact_i64(const bj::value* v) {
  if (!v) return std::nullopt;
  if (const auto* i = v->if_int64()) return *i;
  if (const auto* u = v->if_uint64()) {
    // A uint64 counts only up to the int64 maximum; 9223372036854775808 gives nothing, hence 0
    // under int_rule.
    if (*u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return static_cast<std::int64_t>(*u);
  }
  return std::nullopt;
}

std::int64_t int_rule(const bj::value* v) { return exact_i64(v).value_or(0); }

std::int64_t rounded_rule(const bj::value* v) {
  // Any number kind is accepted, and integers are converted to double, which can lose precision
  // above 2^53.
  if (!v || !v->is_number()) return 0;
  double d = v->to_number<double>();
  // NaN gives 0; infinities reach the saturating branches below.
  if (std::isnan(d)) return 0;
  d = std::round(d);
  // 2^63 is exactly representable; anything at or past it saturates.
  constexpr double limit = 9223372036854775808.0;
  // Rounding 9.3e18 stays below the limit and converts directly; 1e19 is at or past it and gives
  // the int64 maximum.
  if (d >= limit) return std::numeric_limits<std::int64_t>::max();
  if (d < -limit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

std::string text_rule(const bj::value* v) {
  if (v) {
    if (const auto* s = v->if_string()) return std::string(s->data(), s->size());
  }
  return {};
}

bool flag_rule(const bj::value* v) { return v && v->is_bool() && v->get_bool(); }

std::optional<std::string> name_rule(const bj::value* v) {
  if (!v) return std::nullopt;
  // Booleans, null, arrays and objects have no name and give nothing.
  switch (v->kind()) {
    case bj::kind::string: return std::string(v->get_string().data(), v->get_string().size());
    case bj::kind::int64: return std::to_string(v->get_int64());
    case bj::kind::uint64: return std::to_string(v->get_uint64());
    case bj::kind::double_: return json::format_double(v->get_double());
    default: return std::nullopt;
  }
}

const bj::value* member(const bj::value& v, std::string_view key) {
  const auto* obj = v.if_object();
  return obj ? obj->if_contains(key) : nullptr;
}

const bj::value* member(const bj::value* v, std::string_view key) { return v ? member(*v, key) : nullptr; }

const bj::value* element(const bj::value* v, std::size_t index) {
  if (!v) return nullptr;
  const auto* arr = v->if_array();
  // The index is tested against the size, so an index past the end gives null instead of an
  // element.
  return arr && index < arr->size() ? &(*arr)[index] : nullptr;
}

}  // namespace tarnwick::riot
