#pragma once
#include <webkit2/webkit2.h>

#include <memory>

#include "host/gtk/page_events.hpp"
#include "host/gtk/page_host.hpp"

namespace tarnwick::host {

// thread: main. The window's web view over `context`, with the configured
// settings; the bridge is defined at document start in top frames of our
// origin only; navigation stays on our origin and no window is opened.
// Events reach the page through `events` once it has loaded. Answers a
// floating widget; `host.view` is set to it.
WebKitWebView* make_page_view(PageHost& host, WebKitWebContext* context, const std::shared_ptr<PageEvents>& events);

// The page a window starts with: "tarnwick://localhost/" + the configured page.
std::string start_uri(const WindowConfig& window);

}  // namespace tarnwick::host
