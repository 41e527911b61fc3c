// ddimg://localhost/: game images, answered by the image scheme's handler.
#include <string>

#include "platform/linux/gobject_holder.hpp"
#include "platform/linux/main_thread.hpp"
#include "host/gtk/scheme_handlers.hpp"
#include "host/gtk/scheme_response.hpp"

namespace tarnwick::host {

namespace {

// thread: main
void finish_image(WebKitURISchemeRequest* request, ImageAnswer answer) {
  std::string content_type;
  HeaderList headers;
  for (auto& [name, value] : answer.headers) {
    if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) content_type = value;
    else headers.emplace_back(std::move(name), std::move(value));
  }
  finish_scheme_request(request, answer.status, content_type, headers, std::move(answer.body));
}

}  // namespace

void serve_image_request(PageHost& host, WebKitURISchemeRequest* request) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::string owned_path = path && *path ? path : "/";
  auto held = platform::GObjectHolder<WebKitURISchemeRequest>::share(request);
  // The responder may run on any thread; the request is finished, and let
  // go of, on the main thread only.
  host.images(host.app, std::move(owned_path), [held](ImageAnswer answer) mutable {
    platform::run_on_main([request = std::move(held), answer = std::move(answer)]() mutable {
      finish_image(request.get(), std::move(answer));
    });
  });
}

}  // namespace tarnwick::host
