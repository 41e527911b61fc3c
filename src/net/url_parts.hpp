#pragma once
// Splits "scheme://authority/rest" without trusting a general URL parser:
// Boost.URL 1.81 reads "http://127.0.0.1.evil.example/" as host 127.0.0.1
// with the path ".evil.example/". Checks of where a link leads use this.
#include <optional>
#include <string_view>

namespace tarnwick::net {

struct UrlParts {
  std::string_view scheme;     // as written
  std::string_view authority;  // everything between "//" and the first / ? #
  std::string_view userinfo;   // before '@', empty when none
  bool has_userinfo = false;
  std::string_view host;       // registered name, IPv4, or [IPv6] with brackets
  std::string_view port;       // digits only when present
  bool has_port = false;
  std::string_view rest;       // from the first / ? # on
};

// Nullopt when the text is not scheme "://" authority, or when the port is
// not 1 to 5 digits, or the host holds characters no host may hold.
std::optional<UrlParts> split_url(std::string_view url);

}  // namespace tarnwick::net
