#pragma once
// The `ddimg` image scheme as both hosts see it: the window registers it as
// ddimg://localhost, the browser harness serves it as http://ddimg.localhost.
// The host hands over the request's path and a responder; the handler answers
// exactly once, from any thread.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_handle.hpp"

namespace tarnwick {

struct ImageAnswer {
  unsigned status = 404;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Type among them
  std::string body;
};

using ImageResponder = std::function<void(ImageAnswer)>;

// 404 with "Cache-Control: no-store" and no body.
ImageAnswer image_not_found();

// thread: the host's delivery thread; returns without waiting for the answer.
// `path` is the request's path without its query ("/" when empty).
void ddimg_protocol_handler(const AppHandle& app, std::string path, ImageResponder respond);

}  // namespace tarnwick
