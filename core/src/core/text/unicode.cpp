/*
 * Decodes, validates, trims, counts, cases and repairs UTF-8 text, with next_code_point as the one
 * decoder the other functions build on. count_code_points, first_code_points and lossy_utf8 step a
 * single byte past a failed decode, so invalid bytes are counted or replaced one at a time.
 * is_valid_utf8 stops at the first failure. trim stops at an invalid sequence at either end and
 * leaves it in place.
 */
#include "core/text/unicode.hpp"

namespace tarnwick::text {

std::optional<char32_t> next_code_point(std::string_view s, std::size_t& pos) {
  if (pos >= s.size()) return std::nullopt;
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(pos);
  std::size_t length;
  char32_t cp;
  if (lead < 0x80) { ++pos; return lead; }
  // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and leads from 0xF5 up would
  // exceed U+10FFFF, so both are rejected here.
  if (lead >= 0xC2 && lead <= 0xDF) { length = 2; cp = lead & 0x1F; }
  else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; cp = lead & 0x0F; }
  else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; cp = lead & 0x07; }
  else return std::nullopt;
  // A sequence cut off by the end of the text fails without moving pos.
  if (pos + length > s.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    // Example: the bytes E2 82 AC start from 0x2, become (0x2<<6)|0x02 = 0x82, then (0x82<<6)|0x2C
    // = 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return std::nullopt;
  // pos moves only on success, so a caller can step one byte past a failure from the same place.
  pos += length;
  return cp;
}

bool is_valid_utf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size())
    if (!next_code_point(bytes, pos)) return false;
  return true;
}

// The branches only choose the length from the value. The only value passed in this file is
// U+FFFD.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string_view trim(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t next = begin;
    auto cp = next_code_point(s, next);
    if (!cp || !is_white_space(*cp)) break;
    begin = next;
  }
  std::size_t end = s.size();
  // Walk back to each code point's lead byte, then test that code point.
  while (end > begin) {
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    std::size_t next = start;
    auto cp = next_code_point(s, next);
    // next != end catches a lead byte whose sequence is shorter than the bytes walked over, that
    // is, stray continuation bytes. These end the trim.
    if (!cp || next != end || !is_white_space(*cp)) break;
    end = start;
  }
  return s.substr(begin, end - begin);
}

std::size_t count_code_points(std::string_view s) {
  std::size_t pos = 0, count = 0;
  while (pos < s.size()) {
    // An invalid byte counts as one code point and is skipped alone, so the loop always advances.
    if (!next_code_point(s, pos)) ++pos;
    ++count;
  }
  return count;
}

std::string_view first_code_points(std::string_view s, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < s.size(); ++n) {
    const std::size_t at = pos;
    // The loop steps exactly as count_code_points does, so the cut falls where that count says.
    if (!next_code_point(s, pos)) pos = at + 1;
  }
  return s.substr(0, pos);
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string lossy_utf8(std::string_view bytes) {
  // Valid input is copied whole, which skips the byte-by-byte pass.
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t start = pos;
    if (next_code_point(bytes, pos)) {
      out.append(bytes.substr(start, pos - start));
    } else {
      // Each bad byte gets its own U+FFFD. A three-byte sequence cut to E2 82 at the end fails at
      // E2 and again at 82, so it yields two replacements.
      append_utf8(out, 0xFFFD);
      pos = start + 1;
    }
  }
  return out;
}

}  // namespace tarnwick::text
