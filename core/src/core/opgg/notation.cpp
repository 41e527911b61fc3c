/*
 * Reads a compact notation of strings, numbers, bracketed lists, bare names and name(...) calls
 * into a Boost.JSON value. parse_opgg_text makes one Parser, which reads a single value by
 * recursive descent: `value` looks at the first non-space character and picks string, number, list
 * or name, and `name` becomes `call` when a '(' follows. A call becomes an object whose keys come
 * from the declarations table by argument position, or "_0", "_1" and so on where none is
 * declared. Every value, string and key is paid from one byte budget, and lists and calls count
 * toward a nesting limit. Text after the first value is not examined.
 */
#include "core/opgg/notation.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "core/text/unicode.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || is_digit(c); }
bool is_number_char(char c) { return is_digit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether an out-of-range decimal run (already known to be well formed) is
// too large (true) or too small (false): the decimal position of its first
// significant digit, shifted by the exponent, decides.
bool overflows(std::string_view run) {
  std::size_t i = 0;
  if (i < run.size() && run[i] == '-') ++i;
  std::int64_t int_digits = 0, index = 0, first_significant = -1;
  bool after_point = false;
  for (; i < run.size() && run[i] != 'e' && run[i] != 'E'; ++i) {
    if (run[i] == '.') {
      after_point = true;
      continue;
    }
    if (!after_point) ++int_digits;
    if (first_significant < 0 && run[i] != '0') first_significant = index;
    ++index;
  }
  // A mantissa of only zeros is zero, never an overflow.
  if (first_significant < 0) return false;
  std::int64_t exponent = 0;
  bool negative = false;
  if (i < run.size()) {
    ++i;
    if (i < run.size() && (run[i] == '+' || run[i] == '-')) negative = run[i++] == '-';
    // The exponent stops at one billion so that a long run of exponent digits cannot overflow
    // int64.
    for (; i < run.size(); ++i) exponent = std::min<std::int64_t>(exponent * 10 + (run[i] - '0'), 1'000'000'000);
  }
  // Example: "123e400" gives 3 - 0 + 400 > 0, so it overflows; "0.00012e-400" gives 1 - 4 - 400 <
  // 0, so it does not.
  return int_digits - first_significant + (negative ? -exponent : exponent) > 0;
}

class Parser {
 public:
  Parser(std::string_view text, const OpggDeclarations& declarations) : text_(text), declarations_(declarations) {}

  bool value(bj::value& out) {
    skip_space();
    // Every value costs opgg_value_cost up front, even one that is empty; a '+' or '.' cannot
    // start a number.
    if (at_end() || !spend(opgg_value_cost)) return false;
    char c = text_[pos_];
    if (c == '"') return string(out);
    if (is_digit(c) || c == '-') return number(out);
    if (c == '[') return list(out);
    if (is_name_start(c)) return name(out);
    return false;
  }

 private:
  std::string_view text_;
  const OpggDeclarations& declarations_;
  std::size_t pos_ = 0;
  std::size_t depth_ = 0;
  std::size_t budget_ = opgg_max_built_bytes;  // what may still be built

  bool spend(std::size_t bytes) {
    // A refused charge leaves the budget untouched, and the parse then fails.
    if (bytes > budget_) return false;
    budget_ -= bytes;
    return true;
  }

  bool at_end() const { return pos_ >= text_.size(); }
  void skip_space() {
    while (!at_end() && is_space(text_[pos_])) ++pos_;
  }

  bool string(bj::value& out) {
    ++pos_;  // opening quote
    std::string bytes;
    while (true) {
      // Checking the budget while reading stops a long string early, before the final `spend`
      // charges its whole length.
      if (at_end() || bytes.size() > budget_) return false;
      char c = text_[pos_++];
      if (c == '"') break;
      if (c != '\\') {
        bytes.push_back(c);
        continue;
      }
      if (at_end()) return false;
      char e = text_[pos_++];
      if (e == 'n') {
        bytes.push_back('\n');
      } else if (e == 't') {
        bytes.push_back('\t');
      } else if (e == 'u') {
        if (text_.size() - pos_ < 4) return false;
        char32_t code = 0;
        for (int i = 0; i < 4; ++i) {
          int h = hex_value(text_[pos_ + i]);
          if (h < 0) return false;
          code = code * 16 + static_cast<char32_t>(h);
        }
        pos_ += 4;
        // Escaped surrogate halves are not paired up.
        if (code >= 0xD800 && code <= 0xDFFF) bytes.push_back('?');
        else text::append_utf8(bytes, code);
      } else {
        bytes.push_back(e);
      }
    }
    // Raw bytes are copied as they are, so the finished string must be valid UTF-8 or the parse
    // fails.
    if (!spend(bytes.size()) || !text::is_valid_utf8(bytes)) return false;
    out = bj::string(bytes);
    return true;
  }

  bool number(bj::value& out) {
    std::size_t start = pos_;
    while (!at_end() && is_number_char(text_[pos_])) ++pos_;
    std::string_view run = text_.substr(start, pos_ - start);
    const char* first = run.data();
    const char* last = run.data() + run.size();

    std::int64_t integer = 0;
    // The whole run must read as an int64 to become an integer: "12" gives 12, while "1.5", "1e3"
    // and "99999999999999999999" (outside int64) go on to the double parse.
    auto [int_end, int_ec] = std::from_chars(first, last, integer);
    if (int_ec == std::errc() && int_end == last) {
      out = integer;
      return true;
    }
    double d = 0;
    auto [end, ec] = std::from_chars(first, last, d, std::chars_format::general);
    // A run that does not read to its end fails; for example "1-2" fails.
    if (end != last) return false;
    if (ec == std::errc::result_out_of_range) {
      // Example: "1e400" gives null, "1e-400" gives 0.0 and "-1e-400" gives -0.0.
      if (overflows(run)) out = nullptr;  // infinite
      else out = run.front() == '-' ? -0.0 : 0.0;
      return true;
    }
    if (ec != std::errc()) return false;
    if (!std::isfinite(d)) out = nullptr;
    else out = d;
    return true;
  }

  // Reads values separated by "," up to `close`; the opening bracket is taken.
  bool elements(char close, std::vector<bj::value>& items) {
    // Depth goes up on entry and down only on success; a failure ends the whole parse, so the
    // count is not restored then. "[]" and "()" are empty, and "[1,]" fails because `value` does
    // not accept the bracket.
    if (++depth_ > opgg_max_depth) return false;
    skip_space();
    if (!at_end() && text_[pos_] == close) {
      ++pos_;
      --depth_;
      return true;
    }
    while (true) {
      bj::value item;
      if (!value(item)) return false;
      items.push_back(std::move(item));
      skip_space();
      if (at_end()) return false;
      char c = text_[pos_++];
      if (c == close) break;
      if (c != ',') return false;
    }
    --depth_;
    return true;
  }

  bool list(bj::value& out) {
    ++pos_;  // "["
    std::vector<bj::value> items;
    // Elements are collected first and then moved into an array reserved to their exact count.
    if (!elements(']', items)) return false;
    auto& arr = out.emplace_array();
    arr.reserve(items.size());
    for (auto& item : items) arr.push_back(std::move(item));
    return true;
  }

  bool name(bj::value& out) {
    std::size_t start = pos_;
    while (!at_end() && is_name_char(text_[pos_])) ++pos_;
    std::string_view word = text_.substr(start, pos_ - start);
    skip_space();
    // White space may come between the name and '('.
    if (!at_end() && text_[pos_] == '(') {
      ++pos_;
      return call(word, out);
    }
    if (word == "true" || word == "True") out = true;
    else if (word == "false" || word == "False") out = false;
    else out = nullptr;
    return true;
  }

  bool call(std::string_view name, bj::value& out) {
    std::vector<bj::value> args;
    if (!elements(')', args)) return false;
    const std::vector<std::string>* fields = nullptr;
    if (auto it = declarations_.find(std::string(name)); it != declarations_.end()) fields = &it->second;

    // Later arguments replace earlier ones under the same key; the object
    // then holds its keys in ascending byte order.
    std::vector<std::pair<std::string, bj::value>> members;
    members.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
      // Example: if Foo is declared with fields b and a, then Foo(1,2,3) gives keys b, a and _2,
      // which sort to _2:3, a:2, b:1, because '_' sorts before lowercase letters.
      std::string key = fields && i < fields->size() ? (*fields)[i] : "_" + std::to_string(i);
      if (!spend(key.size())) return false;
      members.emplace_back(std::move(key), std::move(args[i]));
    }
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto& obj = out.emplace_object();
    obj.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      // stable_sort keeps equal keys in argument order, so skipping all but the last keeps the
      // later argument; with fields x and x, Foo(1,2) gives x:2.
      if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;  // a later one wins
      obj.emplace(members[i].first, std::move(members[i].second));
    }
    return true;
  }
};

}  // namespace

std::optional<bj::value> parse_opgg_text(std::string_view text, const OpggDeclarations& declarations) {
  Parser parser(text, declarations);
  bj::value out;
  // Any failure returns nullopt, never a partly built value.
  if (!parser.value(out)) return std::nullopt;
  return out;
}

}  // namespace tarnwick
