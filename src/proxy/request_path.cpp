/*
 * Guards the two pieces of text spliced into the pass-through URL. The platform must be a known
 * platform id or regional route. The path is walked one segment at a time, and each segment is
 * percent-decoded so that escaped dot segments and separators are caught.
 */
#include "proxy/request_path.hpp"

#include <string>

#include "riot/platform.hpp"

namespace tarnwick {

Result<void> check_riot_platform(std::string_view platform) {
  if (platform_region(platform) || is_regional_route(platform)) return {};
  return fail("Unknown platform '" + std::string(platform) + "'");
}

namespace {

bool is_unreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes the escapes of one segment or query; nothing when a character is
// not allowed or an escape is malformed.
bool decode(std::string_view text, bool query, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // An escape needs two characters after the '%': in "a%41", i is 1 and i + 2 is 3, below the
      // size of 4, so it decodes; a trailing "%4" is refused.
      if (i + 2 >= text.size()) return false;
      int hi = hex_value(text[i + 1]);
      int lo = hex_value(text[i + 2]);
      if (hi < 0 || lo < 0) return false;
      // The decoded byte may be '/' or '\', which only the caller's check after decoding catches.
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (is_unreserved(c) || (query && (c == '=' || c == '&'))) {
      out += c;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

Result<void> check_riot_path(std::string_view path) {
  auto refuse = [] { return fail("Invalid id"); };
  if (path.size() < 2 || path.front() != '/') return refuse();
  auto query_at = path.find('?');
  std::string_view route = path.substr(0, query_at);
  std::string decoded;
  // The query is decoded only to vet its characters; the decoded text is then overwritten by the
  // first segment.
  if (query_at != std::string_view::npos && !decode(path.substr(query_at + 1), true, decoded)) return refuse();

  route.remove_prefix(1);
  while (true) {
    auto slash = route.find('/');
    std::string_view segment = route.substr(0, slash);
    // An empty segment refuses "//" and a trailing slash: "/a/" leaves an empty segment after the
    // last '/'.
    if (segment.empty() || !decode(segment, false, decoded)) return refuse();
    // "%2E%2E" decodes to ".." and is refused just as the literal form is.
    if (decoded == "." || decoded == ".." || decoded.find_first_of("/\\") != std::string::npos) return refuse();
    if (slash == std::string_view::npos) break;
    route.remove_prefix(slash + 1);
  }
  return {};
}

}  // namespace tarnwick
