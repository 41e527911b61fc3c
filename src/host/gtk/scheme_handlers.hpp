#pragma once
// The window's three custom schemes: the page's own origin (tarnwick), the
// command channel (ipc) and the game images (ddimg).
#include <webkit2/webkit2.h>

#include "host/gtk/page_host.hpp"

namespace tarnwick::host {

// thread: main, each of them. They answer every request exactly once, the
// command channel and the images possibly after returning.
void serve_page_request(PageHost& host, WebKitURISchemeRequest* request);
void serve_ipc_request(PageHost& host, WebKitURISchemeRequest* request);
void serve_image_request(PageHost& host, WebKitURISchemeRequest* request);

}  // namespace tarnwick::host
