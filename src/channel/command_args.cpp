/*
 * Checks a command's arguments against a list of ArgSpec entries and hands the accepted values to
 * typed accessors. read_args looks up each spec's key in the JSON object body, skips absent or
 * null optional keys, runs check_kind, and stores each accepted value in an Args in spec order,
 * wrapping any failure with invalid_args. The Args accessors read without checking kinds again and
 * give empty, zero or false results for keys never stored.
 */
#include "channel/command_args.hpp"

#include <limits>

#include "core/json/json.hpp"

namespace tarnwick {

namespace bj = boost::json;

// For example, command "load", key "id" and detail "expected a string, got 5" give "invalid args
// `id` for command `load`: expected a string, got 5".
std::string invalid_args(std::string_view command, std::string_view key, std::string_view detail) {
  std::string out = "invalid args `";
  out += key;
  out += "` for command `";
  out += command;
  out += "`: ";
  out += detail;
  return out;
}

namespace {

std::string shown(const bj::value& v) {
  std::string text = json::write(v);
  // Serialised values over 40 characters are cut to their first 37 plus "...", so a shown value is
  // never longer than 40 characters.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

std::string expected(std::string_view what, const bj::value& got) {
  return "expected " + std::string(what) + ", got " + shown(got);
}

bool is_integer(const bj::value& v) {
  // An unsigned value counts only when it fits in int64, so 9223372036854775807 passes while
  // 9223372036854775808 is refused.
  return v.is_int64() || (v.is_uint64() && v.get_uint64() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()));
}

bool is_small(const bj::value& v) {
  constexpr std::uint64_t max = std::numeric_limits<std::uint32_t>::max();
  // Negative int64 values are refused; anything from 0 to the uint32 maximum passes, whichever
  // storage kind the parser chose.
  if (v.is_int64()) return v.get_int64() >= 0 && std::uint64_t(v.get_int64()) <= max;
  return v.is_uint64() && v.get_uint64() <= max;
}

Result<void> check_kind(const ArgSpec& spec, const bj::value& v) {
  switch (spec.kind) {
    case ArgKind::Text:
      if (!v.is_string()) return fail(expected("a string", v));
      return {};
    case ArgKind::Integer:
      if (!is_integer(v)) return fail(expected("a 64-bit integer", v));
      return {};
    case ArgKind::SmallInteger:
      if (!is_small(v)) return fail(expected("an integer from 0 to 4294967295", v));
      return {};
    case ArgKind::Boolean:
      if (!v.is_bool()) return fail(expected("a boolean", v));
      return {};
    case ArgKind::TextArray:
    case ArgKind::IntegerArray: {
      bool texts = spec.kind == ArgKind::TextArray;
      auto* arr = v.if_array();
      if (!arr) return fail(expected(texts ? "an array of strings" : "an array of integers", v));
      for (std::size_t i = 0; i < arr->size(); ++i) {
        const auto& element = (*arr)[i];
        // The first bad element is reported with its index, for example "element 2: expected a
        // string, got 7".
        if (texts ? !element.is_string() : !is_integer(element))
          return fail("element " + std::to_string(i) + ": " +
                      expected(texts ? "a string" : "a 64-bit integer", element));
      }
      return {};
    }
    // A Record must be an object before its optional custom check runs. A Value goes straight to
    // the custom check, and without one anything passes.
    case ArgKind::Record:
      if (!v.is_object()) return fail(expected("an object", v));
      return spec.check ? spec.check(v) : Result<void>{};
    case ArgKind::Value:
      return spec.check ? spec.check(v) : Result<void>{};
  }
  return {};
}

}  // namespace

Result<Args> read_args(std::string_view command, std::span<const ArgSpec> specs, const CommandBody& body) {
  Args args;
  if (const auto* bytes = std::get_if<BytesPayload>(&body)) {
    (void)bytes;
    // A bytes payload carries no keys, so it passes only for a command that declares no arguments.
    if (specs.empty()) return args;
    const auto& key = specs.front().key;
    return fail(invalid_args(command, key,
                             "command " + std::string(command) + " expected a value for key " + std::string(key) +
                                 " but the IPC call used a bytes payload"));
  }
  // A body that is not an object leaves object null, and every key then counts as missing.
  const auto* object = std::get<bj::value>(body).if_object();
  for (const auto& spec : specs) {
    const bj::value* v = nullptr;
    if (object) {
      if (auto it = object->find(spec.key); it != object->end()) v = &it->value();
    }
    // An optional key that is absent or null is skipped and never stored, so the opt_ accessors
    // then return nothing.
    if (!v || (spec.optional && v->is_null())) {
      if (spec.optional) continue;
      if (!v)
        return fail(invalid_args(command, spec.key,
                                 "command " + std::string(command) + " missing required key " + std::string(spec.key)));
    }
    if (auto ok = check_kind(spec, *v); !ok) return fail(invalid_args(command, spec.key, ok.error()));
    args.put(spec.key, *v);
  }
  return args;
}

void Args::put(std::string_view key, bj::value value) { values_.emplace_back(key, std::move(value)); }

// Searches the stored pairs linearly, and the first pair with the key wins.
const bj::value* Args::find(std::string_view key) const {
  for (const auto& [k, v] : values_)
    if (k == key) return &v;
  return nullptr;
}

namespace {
const bj::value& must(const bj::value* v) {
  // Absent keys read as this static null value, so text() yields an empty string and record() a
  // null.
  static const bj::value null_value;
  return v ? *v : null_value;
}
// Checked integers that arrive as uint64 are within int64 range, so the conversion keeps their
// value.
std::int64_t to_i64(const bj::value& v) { return v.is_int64() ? v.get_int64() : std::int64_t(v.get_uint64()); }
}  // namespace

std::string Args::text(std::string_view key) const {
  const auto& v = must(find(key));
  return v.is_string() ? std::string(v.get_string()) : std::string();
}
std::int64_t Args::integer(std::string_view key) const {
  const auto* v = find(key);
  return v ? to_i64(*v) : 0;
}
std::uint32_t Args::small(std::string_view key) const { return static_cast<std::uint32_t>(integer(key)); }
bool Args::flag(std::string_view key) const {
  const auto* v = find(key);
  return v && v->is_bool() && v->get_bool();
}
std::vector<std::string> Args::texts(std::string_view key) const {
  std::vector<std::string> out;
  if (const auto* v = find(key))
    for (const auto& e : v->get_array()) out.emplace_back(e.get_string());
  return out;
}
std::vector<std::int64_t> Args::integers(std::string_view key) const {
  std::vector<std::int64_t> out;
  if (const auto* v = find(key))
    for (const auto& e : v->get_array()) out.push_back(to_i64(e));
  return out;
}
std::optional<std::string> Args::opt_text(std::string_view key) const {
  if (const auto* v = find(key)) return std::string(v->get_string());
  return std::nullopt;
}
std::optional<std::int64_t> Args::opt_integer(std::string_view key) const {
  if (const auto* v = find(key)) return to_i64(*v);
  return std::nullopt;
}
std::optional<std::uint32_t> Args::opt_small(std::string_view key) const {
  if (const auto* v = find(key)) return static_cast<std::uint32_t>(to_i64(*v));
  return std::nullopt;
}
std::optional<bool> Args::opt_flag(std::string_view key) const {
  if (const auto* v = find(key)) return v->get_bool();
  return std::nullopt;
}
const bj::value& Args::record(std::string_view key) const { return must(find(key)); }

}  // namespace tarnwick
