#pragma once
// Opens a link in the user's web browser. The real one launches the desktop's
// default handler; tests hand in a recorder.
#include <string>

#include "core/result.hpp"

namespace tarnwick::platform {

class WebBrowser {
 public:
  virtual ~WebBrowser() = default;
  // thread: any. Blocks while the desktop looks up the handler and starts
  // it: the main thread may call it for one link a user asked for; tasks run
  // it on the blocking pool. Implementations must be safe to call from
  // several threads at once. Answers an error text of the launcher when
  // nothing could be started.
  virtual Result<void> open(const std::string& uri) = 0;
};

}  // namespace tarnwick::platform
