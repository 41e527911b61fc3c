/*
 * Renders values for self-test report lines: lists as comma-separated items in brackets, optionals
 * as Some(..) or None, and texts quoted with escapes. Quoting walks the text one code point at a
 * time, so a valid multi-byte character is copied byte for byte.
 */
#include "selftest/debug_render.hpp"

#include <cstdio>

#include "core/text/unicode.hpp"

namespace tarnwick {

namespace {

template <class T, class Render>
std::string join_list(const std::vector<T>& values, Render render) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += ", ";
    out += render(values[i]);
  }
  return out + "]";
}

template <class T, class Render>
std::string optional_of(const std::optional<T>& value, Render render) {
  return value ? "Some(" + render(*value) + ")" : "None";
}

std::string decimal(std::int64_t v) { return std::to_string(v); }

}  // namespace

std::string render_quoted(std::string_view text) {
  std::string out = "\"";
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t start = pos;
    auto cp = text::next_code_point(text, pos);
    if (!cp) {  // not UTF-8: shown as the replacement character
      text::append_utf8(out, 0xFFFD);
      // Skips one byte only, so a valid character right after a bad byte is still read; two bad
      // bytes give two replacement characters.
      pos = start + 1;
      continue;
    }
    char32_t c = *cp;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default:
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) {
          char buffer[16];
          std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(c));
          out += buffer;
        } else {
          // Copies the original bytes of the code point, from start up to where next_code_point
          // left pos.
          out.append(text.substr(start, pos - start));
        }
    }
  }
  return out + "\"";
}

std::string render_list(const std::vector<std::int64_t>& values) { return join_list(values, decimal); }
std::string render_list(const std::vector<std::string>& values) { return join_list(values, render_quoted); }

std::string render_optional(const std::optional<std::int64_t>& value) { return optional_of(value, decimal); }
std::string render_optional(const std::optional<std::vector<std::int64_t>>& value) {
  return optional_of(value, [](const auto& v) { return render_list(v); });
}
std::string render_optional(const std::optional<std::string>& value) { return optional_of(value, render_quoted); }

}  // namespace tarnwick
