/*
 * Turns an answer body into UTF-8 text. When the content type names a Latin-1 family charset, each
 * byte is widened to one code point; any other body is read as UTF-8.
 */
#include "net/body_text.hpp"

#include "core/text/unicode.hpp"

namespace tarnwick::net {

namespace {

std::string charset_of(std::string_view content_type) {
  std::string lower = text::ascii_lower(content_type);
  auto at = lower.find("charset=");
  if (at == std::string::npos) return {};
  // The search runs on the lowered copy, so "Charset=" also matches, and 8 skips "charset=". For
  // `text/plain; charset="ISO-8859-1"; x=y` the value is cut at ';' and stripped of quotes and
  // spaces, giving iso-8859-1.
  std::string_view value = std::string_view(lower).substr(at + 8);
  value = value.substr(0, value.find(';'));
  while (!value.empty() && (value.front() == '"' || value.front() == ' ')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '"' || value.back() == ' ')) value.remove_suffix(1);
  return std::string(value);
}

bool is_latin1(std::string_view charset) {
  return charset == "iso-8859-1" || charset == "latin1" || charset == "latin-1" || charset == "windows-1252";
}

}  // namespace

std::string decode_body_text(std::string_view body, std::optional<std::string_view> content_type) {
  if (content_type && is_latin1(charset_of(*content_type))) {
    // Windows-1252 differs from Latin-1 only in 0x80-0x9F, which JSON never
    // needs outside strings; Latin-1 is close enough for error texts.
    std::string out;
    for (unsigned char c : body) text::append_utf8(out, c);
    return out;
  }
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  return text::lossy_utf8(body);
}

}  // namespace tarnwick::net
