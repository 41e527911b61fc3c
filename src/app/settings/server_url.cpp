#include "app/settings/server_url.hpp"

#include "net/url_parts.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace {

bool has_white_space(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto cp = text::next_code_point(text, pos);
    if (!cp) {
      ++pos;
      continue;
    }
    if (text::is_white_space(*cp)) return true;
  }
  return false;
}

}  // namespace

Result<std::string> validate_server_url(std::string_view text) {
  auto refuse = [] { return fail("Server URL must start with https:// (or http://localhost for a local dev server)."); };
  std::string_view url = text::trim(text);
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  if (url.size() < 8 || url.size() > 200 || has_white_space(url)) return refuse();

  // Parsed, not prefix-matched: "http://localhost:@evil.example" and
  // "http://127.0.0.1.evil.example" must not pass for the local server.
  auto parts = net::split_url(url);
  if (!parts || parts->has_userinfo) return refuse();
  if (parts->scheme == "https") return std::string(url);
  if (parts->scheme != "http") return refuse();
  if (parts->host != "localhost" && parts->host != "127.0.0.1") return refuse();
  // The local server without a port is the bare address; a path needs a port.
  if (!parts->has_port && !parts->rest.empty()) return refuse();
  return std::string(url);
}

}  // namespace tarnwick
