#pragma once
// Opens a link in the user's web browser. The real one launches the desktop's
// default handler; tests hand in a recorder.
#include <string>

#include "util/result.hpp"

namespace tarnwick::platform {

class WebBrowser {
 public:
  virtual ~WebBrowser() = default;
  // Answers an error text of the launcher when nothing could be started.
  virtual Result<void> open(const std::string& uri) = 0;
};

}  // namespace tarnwick::platform
