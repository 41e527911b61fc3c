#pragma once
#include "platform/web_browser.hpp"

namespace tarnwick::platform {

// Hands the link to the desktop's default handler (never through a shell).
class GioWebBrowser final : public WebBrowser {
 public:
  Result<void> open(const std::string& uri) override;
};

}  // namespace tarnwick::platform
