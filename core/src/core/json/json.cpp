/*
 * Turns Boost.JSON values into compact or two-space-indented text, and turns text into values
 * through a custom handler driven by Boost's basic_parser. Both writers recurse through objects
 * and arrays themselves and pass every leaf to write_scalar, which relies on format_double and
 * write_string. `read` gives the whole text to the parser in one write_some call. StrictHandler
 * builds the value on a stack of open containers, refuses repeated keys when asked and charges a
 * byte budget; `read` then turns the handler's flags into failure texts. sort_keys rebuilds
 * objects in place in key order.
 */
#include "core/json/json.hpp"

#include <boost/json/basic_parser_impl.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <vector>

namespace tarnwick::json {

// std::to_chars without a format gives the shortest text that reads back to the same double, which
// always fits in 32 chars, so its error code is not checked.
std::string format_double(double value) {
  if (!std::isfinite(value)) return "null";
  std::array<char, 32> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  std::string text(buf.data(), end);
  // Example: 3.0 prints as "3" and becomes "3.0", -0.0 becomes "-0.0", and 1e+100 already holds an
  // 'e' and stays as it is.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

void write_string(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out.push_back('"');
  for (char c : text) {
    // The switch tests `c`, but the control-character test uses the unsigned `u`, so bytes from
    // 0x80 up, which are negative when char is signed, are copied raw rather than escaped.
    auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out.push_back(hex[u >> 4]);
          out.push_back(hex[u & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

namespace {

// Objects and arrays fall to the default case and write nothing, so the callers handle containers
// before they get here.
void write_scalar(std::string& out, const bj::value& value) {
  switch (value.kind()) {
    case bj::kind::null: out += "null"; break;
    case bj::kind::bool_: out += value.get_bool() ? "true" : "false"; break;
    // Integers are printed without ".0", so they read back as integers, while doubles keep their
    // fraction through format_double.
    case bj::kind::int64: out += std::to_string(value.get_int64()); break;
    case bj::kind::uint64: out += std::to_string(value.get_uint64()); break;
    case bj::kind::double_: out += format_double(value.get_double()); break;
    case bj::kind::string: write_string(out, value.get_string()); break;
    default: break;
  }
}

// `indent` is the nesting level of `value`, with two spaces per level; for example {"a":[1]}
// prints as {, then   "a": [, then     1, then   ], then }, each on its own line.
void write_pretty_to(std::string& out, const bj::value& value, std::size_t indent) {
  auto newline = [&](std::size_t level) {
    out.push_back('\n');
    out.append(level * 2, ' ');
  };
  if (auto* obj = value.if_object()) {
    // Empty containers return early; otherwise they would print as a brace, a newline and an
    // indented closing brace.
    if (obj->empty()) { out += "{}"; return; }
    out.push_back('{');
    bool first = true;
    for (const auto& member : *obj) {
      // The comma is written before the next newline, so every member line but the last ends with
      // a comma.
      if (!first) out.push_back(',');
      first = false;
      newline(indent + 1);
      write_string(out, member.key());
      out += ": ";
      write_pretty_to(out, member.value(), indent + 1);
    }
    // The closing brace goes back to the container's own level, one step left of its members.
    newline(indent);
    out.push_back('}');
  } else if (auto* arr = value.if_array()) {
    if (arr->empty()) { out += "[]"; return; }
    out.push_back('[');
    bool first = true;
    for (const auto& element : *arr) {
      if (!first) out.push_back(',');
      first = false;
      newline(indent + 1);
      write_pretty_to(out, element, indent + 1);
    }
    newline(indent);
    out.push_back(']');
  } else {
    write_scalar(out, value);
  }
}

}  // namespace

// Writes no white space at all and keeps each object's own member order; the recursion goes as
// deep as the value nests.
void write_to(std::string& out, const bj::value& value) {
  if (auto* obj = value.if_object()) {
    out.push_back('{');
    bool first = true;
    for (const auto& member : *obj) {
      if (!first) out.push_back(',');
      first = false;
      write_string(out, member.key());
      out.push_back(':');
      write_to(out, member.value());
    }
    out.push_back('}');
  } else if (auto* arr = value.if_array()) {
    out.push_back('[');
    bool first = true;
    for (const auto& element : *arr) {
      if (!first) out.push_back(',');
      first = false;
      write_to(out, element);
    }
    out.push_back(']');
  } else {
    write_scalar(out, value);
  }
}

std::string write(const bj::value& value) {
  std::string out;
  write_to(out, value);
  return out;
}

std::string write_pretty(const bj::value& value) {
  std::string out;
  write_pretty_to(out, value, 0);
  return out;
}

// Arrays keep their element order but have their elements sorted. Each object's members are moved
// out, sorted by std::string's comparison (byte order), and then put back after their own values
// are sorted. An object's keys are unique, so the unstable sort gives one order.
void sort_keys(bj::value& value) {
  if (auto* arr = value.if_array()) {
    for (auto& element : *arr) sort_keys(element);
    return;
  }
  auto* obj = value.if_object();
  if (!obj) return;
  std::vector<std::pair<std::string, bj::value>> members;
  members.reserve(obj->size());
  for (auto& member : *obj) members.emplace_back(std::string(member.key()), std::move(member.value()));
  std::sort(members.begin(), members.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Moving the values out leaves their keys in the object, and emplace would not insert over an
  // existing key, so the object must be emptied first.
  obj->clear();
  for (auto& [key, member_value] : members) {
    sort_keys(member_value);
    obj->emplace(key, std::move(member_value));
  }
}

namespace {

// Builds the value itself so that it sees every key of every object: the
// stock parser would let a second "gameName" overwrite the first. Reads
// doubles from their text (see exact_double).
class StrictHandler {
 public:
  // basic_parser takes its size limits from these constants; at their maximum they never trip, so
  // size is limited only by the byte budget that `charge` keeps.
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  bool refuse_repeated_keys = true;
  std::size_t max_value_bytes = unbounded_value_bytes;
  // `read` reads these flags after the parse; the error code alone (syntax or exception) cannot
  // tell a budget stop or a duplicate from other failures.
  bool over_budget = false;
  bool duplicate = false;
  std::string duplicate_key;
  bj::value result;

  bool on_document_begin(bj::error_code&) { return true; }
  bool on_document_end(bj::error_code&) { return true; }
  bool on_object_begin(bj::error_code&) { return open(bj::object()); }
  bool on_object_end(std::size_t, bj::error_code& ec) { return close(ec); }
  bool on_array_begin(bj::error_code&) { return open(bj::array()); }
  bool on_array_end(std::size_t, bj::error_code& ec) { return close(ec); }
  // Keys, strings and numbers may arrive in pieces; the pieces gather in key_, text_ and number_
  // until the final call brings the last piece.
  bool on_key_part(bj::string_view s, std::size_t, bj::error_code&) { key_.append(s.data(), s.size()); return true; }
  bool on_key(bj::string_view s, std::size_t, bj::error_code& ec) {
    key_.append(s.data(), s.size());
    // A key costs its length plus one; for example the key "ab" charges 3 bytes.
    if (!charge(key_.size() + 1, ec)) return false;
    auto& obj = stack_.back().value.get_object();
    // Only the innermost open object is checked, so the same key may appear in different objects.
    if (refuse_repeated_keys && obj.contains(key_)) {
      duplicate = true;
      duplicate_key = key_;
      ec = bj::error::syntax;
      return false;
    }
    // The key waits in the frame until its value arrives in `put`.
    stack_.back().key = std::move(key_);
    key_.clear();
    return true;
  }
  bool on_string_part(bj::string_view s, std::size_t, bj::error_code&) { text_.append(s.data(), s.size()); return true; }
  bool on_string(bj::string_view s, std::size_t, bj::error_code& ec) {
    text_.append(s.data(), s.size());
    if (!charge(text_.size(), ec)) return false;
    bj::value v = bj::string(text_);  // braces would make a one-element array
    text_.clear();
    return put(std::move(v), ec);
  }
  bool on_number_part(bj::string_view s, bj::error_code&) { number_.append(s.data(), s.size()); return true; }
  // Boost gives integers exactly, so the gathered text is not needed and is only cleared.
  bool on_int64(std::int64_t i, bj::string_view, bj::error_code& ec) { number_.clear(); return put(bj::value(i), ec); }
  bool on_uint64(std::uint64_t u, bj::string_view, bj::error_code& ec) { number_.clear(); return put(bj::value(u), ec); }
  bool on_double(double d, bj::string_view s, bj::error_code& ec) {
    // `s` is only the final piece; number_ already holds any earlier pieces, so exact_double gets
    // the whole number text.
    number_.append(s.data(), s.size());
    const double exact = exact_double(number_, d);
    number_.clear();
    return put(bj::value(exact), ec);
  }
  bool on_bool(bool b, bj::error_code& ec) { return put(bj::value(b), ec); }
  bool on_null(bj::error_code& ec) { return put(bj::value(nullptr), ec); }
  bool on_comment_part(bj::string_view, bj::error_code&) { return true; }
  bool on_comment(bj::string_view, bj::error_code&) { return true; }

 private:
  // One open container; for an object, `key` holds the key whose value has not arrived yet.
  struct Frame {
    bj::value value;
    std::string key;
  };
  std::vector<Frame> stack_;
  std::string key_;
  std::string text_;
  std::string number_;
  // Running total of the bytes charged; it only grows, except when make_room takes back the slots
  // a container released.
  std::size_t value_bytes_ = 0;

  // Counts what the value under construction holds; past the budget the
  // parse stops before the next allocation can grow it further.
  bool charge(std::size_t bytes, bj::error_code& ec) {
    value_bytes_ += bytes;
    if (value_bytes_ <= max_value_bytes) return true;
    over_budget = true;
    ec = bj::error::exception;
    return false;
  }
  bool open(bj::value container) {
    stack_.push_back(Frame{std::move(container), {}});
    return true;
  }
  // The finished container leaves the stack and goes into its parent, or becomes the result if it
  // was the outermost value.
  bool close(bj::error_code& ec) {
    bj::value done = std::move(stack_.back().value);
    stack_.pop_back();
    return put(std::move(done), ec);
  }
  // A full container grows here rather than inside Boost, after the budget
  // allowed both its old and its new slots (both are held while it moves);
  // an object's slot holds its key's place and an index entry too.
  template <class Container>
  bool make_room(Container& container, std::size_t slot_bytes, bj::error_code& ec) {
    const std::size_t capacity = container.capacity();
    if (container.size() < capacity) return true;
    // Capacity grows by half plus one: 0→1, 1→2, 2→4, 4→7. With 16-byte slots, growing from 4
    // charges 7×16 = 112 first and then gives back 4×16 = 64, a net 48.
    const std::size_t grown = capacity + capacity / 2 + 1;
    if (!charge(grown * slot_bytes, ec)) return false;
    container.reserve(grown);
    value_bytes_ -= capacity * slot_bytes;
    return true;
  }
  bool put(bj::value v, bj::error_code& ec) {
    // An empty stack means the outermost value is complete.
    if (stack_.empty()) {
      result = std::move(v);
      return true;
    }
    if (auto* arr = stack_.back().value.if_array()) {
      if (!make_room(*arr, sizeof(bj::value), ec)) return false;
      arr->push_back(std::move(v));
      return true;
    }
    auto& frame = stack_.back();
    auto& obj = frame.value.get_object();
    if (!make_room(obj, sizeof(bj::key_value_pair) + sizeof(std::uint32_t), ec)) return false;
    // When repeated keys are allowed, insert_or_assign lets a later value replace the earlier one
    // under the same key.
    obj.insert_or_assign(frame.key, std::move(v));
    return true;
  }
};

Result<bj::value> read(std::string_view text, std::size_t max_depth, bool refuse_repeated_keys,
                       std::size_t max_value_bytes) {
  bj::parse_options options;
  options.max_depth = max_depth;
  bj::basic_parser<StrictHandler> parser(options);
  parser.handler().refuse_repeated_keys = refuse_repeated_keys;
  parser.handler().max_value_bytes = max_value_bytes;
  bj::error_code ec;
  // `more` is false, so the text is the whole document; `used` is how many bytes the parser
  // consumed.
  auto used = parser.write_some(false, text.data(), text.size(), ec);
  // The handler flags are checked before `ec` because in those cases the error code is only a
  // generic one.
  if (parser.handler().over_budget) return fail(std::string(too_large));
  if (parser.handler().duplicate) return fail("duplicate key `" + parser.handler().duplicate_key + "`");
  if (ec) return fail(ec.message() + " at offset " + std::to_string(used));
  // A complete value followed by more text; for example "[1]x" fails at offset 3.
  if (used != text.size()) return fail("trailing characters at offset " + std::to_string(used));
  return std::move(parser.handler().result);
}

}  // namespace

Result<bj::value> read_strict(std::string_view text, std::size_t max_depth, std::size_t max_value_bytes) {
  return read(text, max_depth, true, max_value_bytes);
}

// No budget and no refusal of repeated keys; only the nesting depth is limited.
Result<bj::value> read_lenient(std::string_view text, std::size_t max_depth) {
  return read(text, max_depth, false, unbounded_value_bytes);
}

double exact_double(std::string_view number_text, double parsed) {
  // A JSON number is a text from_chars reads whole. Out of range (1e400,
  // 1e-400) it refuses, and Boost's infinity or zero stands.
  double value = 0;
  const auto [end, ec] = std::from_chars(number_text.data(), number_text.data() + number_text.size(), value);
  // If from_chars fails or does not read the text to its end, Boost's value is kept.
  if (ec != std::errc{} || end != number_text.data() + number_text.size()) return parsed;
  return value;
}

}  // namespace tarnwick::json
