#pragma once
// The only way the back end opens a page in the user's browser. Every
// function is thread-agnostic; the browser's own thread contract applies to
// the launch.
#include <string>

#include "core/result.hpp"

namespace tarnwick::platform {

class WebBrowser;

// True for an "https://" link with a real host, or an "http://127.0.0.1"
// link with at most a numeric port: the parsed URL decides, not a prefix, so
// "http://127.0.0.1.evil.example" is refused.
bool is_openable_web_link(const std::string& link);

// "Refusing to open a non-web link" or "Couldn't open your web browser".
Result<void> open_web_link(WebBrowser& browser, const std::string& link);

// The rule for patch-note links: the official site prefix, at most 299
// bytes, and only letters, digits and - . / : _.
Result<void> check_official_link(const std::string& prefix, const std::string& link);

}  // namespace tarnwick::platform
