#pragma once
// The `ddimg` image scheme's answers, as both hosts see them: the window
// registers it as ddimg://localhost, the browser harness serves it as
// http://ddimg.localhost. The host hands over the request's path and a
// responder; the handler answers exactly once, from any thread.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

struct ImageAnswer {
  unsigned status = 404;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Type among them
  std::string body;
};

using ImageResponder = std::function<void(ImageAnswer)>;

// 404 with "Cache-Control: no-store" and no body.
ImageAnswer image_not_found();

}  // namespace tarnwick
