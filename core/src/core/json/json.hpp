#pragma once
// What Boost.JSON does not do our way: the number form, key-sorted free
// objects, the two-space pretty printer and a strict reader that rejects
// duplicate keys and bounds nesting.
#include <boost/json/value.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace tarnwick::json {

namespace bj = boost::json;

// Shortest text that reads back to the same double; integral values keep a
// ".0" so they stay floats when read again; NaN and infinities become null.
std::string format_double(double value);

// Compact JSON: no white space at all, members in the order the object holds.
std::string write(const bj::value& value);
void write_to(std::string& out, const bj::value& value);

// Two spaces per level, "key": value, no line end after the last brace.
// Empty objects and arrays stay on one line as {} and [].
std::string write_pretty(const bj::value& value);

// Free objects (values we build, not records) hold their members in ascending
// byte order of the keys; applies to every nested object too.
void sort_keys(bj::value& value);

// Appends `text` as a JSON string literal (quotes included).
void write_string(std::string& out, std::string_view text);

inline constexpr std::size_t default_max_depth = 64;
inline constexpr std::size_t unbounded_value_bytes = static_cast<std::size_t>(-1);

// A document from outside can be small in bytes and huge in memory: a
// megabyte of "{}," is half a million values of 16 bytes each, and more
// while their array grows. With a budget the reader counts what the value it
// builds holds (container slots, old and new while a container grows, keys,
// strings) and stops with this failure text before that passes
// `max_value_bytes`.
inline constexpr std::string_view too_large = "document too large";

// Exactly one JSON value surrounded by optional white space. Rejects a key
// that appears twice in one object (Boost would keep the last silently),
// nesting deeper than `max_depth` and, with a budget, a value that would hold
// more than `max_value_bytes` (fails with `too_large`).
Result<bj::value> read_strict(std::string_view text, std::size_t max_depth = default_max_depth,
                              std::size_t max_value_bytes = unbounded_value_bytes);

// Boost's own rules (a key given twice keeps its later value, nesting up to
// 32), for documents that may repeat a key. Numbers read as read_strict's do.
Result<bj::value> read_lenient(std::string_view text, std::size_t max_depth = 32);

// Boost.JSON 1.81 rounds some decimal texts one ulp off (about one double in
// five that format_double writes). The double that `number_text` (a JSON
// number) denotes, correctly rounded; `parsed` where the text is out of range.
// Every reader of JSON numbers takes its doubles through this.
double exact_double(std::string_view number_text, double parsed);

}  // namespace tarnwick::json
