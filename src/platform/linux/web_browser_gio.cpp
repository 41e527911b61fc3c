/*
 * Launches the URI's default GIO handler; a failure returns GIO's message, or "no handler" when
 * GIO gives no error.
 */
#include "platform/linux/web_browser_gio.hpp"

#include <gio/gio.h>

namespace tarnwick::platform {

Result<void> GioWebBrowser::open(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return {};
  std::string text = error ? error->message : "no handler";
  g_clear_error(&error);
  return fail(text);
}

}  // namespace tarnwick::platform
