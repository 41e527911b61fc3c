/*
 * Decides which links the back end may hand to the browser and which patch-note links count as
 * official, then launches through WebBrowser.
 */
#include "platform/web_link.hpp"

#include "net/url_parts.hpp"
#include "platform/web_browser.hpp"

namespace tarnwick::platform {

bool is_openable_web_link(const std::string& link) {
  // Byte-for-byte scheme prefixes first: "HTTPS://" is not accepted.
  bool https = link.starts_with("https://");
  if (!https && !link.starts_with("http://127.0.0.1")) return false;
  auto url = net::split_url(link);
  if (!url) return false;
  if (https) return true;
  return !url->has_userinfo && url->host == "127.0.0.1";
}

Result<void> open_web_link(WebBrowser& browser, const std::string& link) {
  if (!is_openable_web_link(link)) return fail("Refusing to open a non-web link");
  // The browser's own error text is dropped for the fixed message.
  if (!browser.open(link)) return fail("Couldn't open your web browser");
  return {};
}

Result<void> check_official_link(const std::string& prefix, const std::string& link) {
  bool ok = link.starts_with(prefix) && link.size() <= 299;
  // Every byte is checked, so '?', '%' or '#' anywhere fails the link.
  for (char c : link) {
    bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                   c == '.' || c == '/' || c == ':' || c == '_';
    if (!allowed) ok = false;
  }
  if (ok) return {};
  // The site's domain: the prefix's host without its first label.
  std::string host = prefix;
  if (auto p = host.find("://"); p != std::string::npos) host = host.substr(p + 3);
  host = host.substr(0, host.find('/'));
  // A host of a.b.c is shown as b.c; one with no dot is shown whole.
  if (auto dot = host.find('.'); dot != std::string::npos) host = host.substr(dot + 1);
  return fail("Only official " + host + " links can be opened.");
}

}  // namespace tarnwick::platform
