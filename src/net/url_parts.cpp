/*
 * Splits a URL into scheme, authority, userinfo, host, port and the rest, as views into the
 * caller's text, so that text must outlive the returned UrlParts. split_url cuts the pieces from
 * the outside in: scheme, then authority and rest, then userinfo, then port. The host is checked
 * last by valid_host, once userinfo and port are gone, and characters outside fixed sets reject
 * the whole URL.
 */
#include "net/url_parts.hpp"

namespace tarnwick::net {

namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A bracketed host needs at least one character inside, made only of hex digits, colons and dots:
// "[::1]" passes, "[]" fails on size.
bool valid_host(std::string_view host) {
  if (host.empty()) return false;
  if (host.front() == '[') {
    if (host.back() != ']' || host.size() < 3) return false;
    for (char c : host.substr(1, host.size() - 2))
      if (!(is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.')) return false;
    return true;
  }
  for (char c : host)
    if (!(is_alpha(c) || is_digit(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%')) return false;
  return true;
}

}  // namespace

std::optional<UrlParts> split_url(std::string_view url) {
  UrlParts parts;
  auto colon = url.find("://");
  // The scheme must start with a letter; text without "://" fails.
  if (colon == std::string_view::npos || colon == 0 || !is_alpha(url[0])) return std::nullopt;
  parts.scheme = url.substr(0, colon);
  for (char c : parts.scheme)
    if (!(is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.')) return std::nullopt;

  std::string_view after = url.substr(colon + 3);
  auto end = after.find_first_of("/?#");
  parts.authority = after.substr(0, end);
  parts.rest = end == std::string_view::npos ? std::string_view{} : after.substr(end);

  std::string_view host_port = parts.authority;
  // The last '@' splits off userinfo, so "a@b@host" gives userinfo "a@b" and host "host".
  if (auto at = host_port.rfind('@'); at != std::string_view::npos) {
    parts.has_userinfo = true;
    parts.userinfo = host_port.substr(0, at);
    host_port = host_port.substr(at + 1);
  }
  auto port_colon = host_port.rfind(':');
  // A colon separates a port only when no ']' follows it: in "[::1]:8080" the port is "8080",
  // while in "[::1]" the last colon stays part of the host.
  if (port_colon != std::string_view::npos && host_port.find(']', port_colon) == std::string_view::npos) {
    parts.has_port = true;
    parts.port = host_port.substr(port_colon + 1);
    host_port = host_port.substr(0, port_colon);
    // "host:" with an empty port fails rather than counting as no port.
    if (parts.port.empty() || parts.port.size() > 5) return std::nullopt;
    for (char c : parts.port)
      if (!is_digit(c)) return std::nullopt;
  }
  parts.host = host_port;
  if (!valid_host(parts.host)) return std::nullopt;
  return parts;
}

}  // namespace tarnwick::net
