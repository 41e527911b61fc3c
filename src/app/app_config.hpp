#pragma once
// The application's fixed configuration, compiled in: what the desktop shell
// builds the window, the web view and the page's policy from. The outside
// addresses (update manifest and key among them) live in Config, where tests
// can point them at fake peers; nothing here changes at run time.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarnwick {

struct AppIdentity {
  std::string_view productName = "Tarnwick";  // also the window title
  std::string_view mainBinaryName = "tarnwick";
  std::string_view description = "Lightweight League of Legends companion";
};

struct WindowConfig {
  std::string_view title = "Tarnwick";
  std::string_view page = "index.html";
  int width = 1000;  // inner size, logical pixels
  int height = 720;
  int minWidth = 760;
  int minHeight = 520;
  bool resizable = true;
  bool decorations = false;  // the page draws its own title bar
  bool visible = true;       // shown and focused when created
  bool focused = true;
  std::uint32_t backgroundRgb = 0x101a2b;  // fully opaque; the page's own background
  bool persistentStorage = true;           // local storage survives restarts
};

// The web-view start arguments, as WebKitGTK settings; each field names the
// argument it stands for. The others need nothing or have no counterpart:
// WebKitGTK has no browser extensions (and no web-process extension folder
// is set), makes no background requests and updates no components of its
// own, has no out-of-process browser UI or SmartScreen, and runs one web
// process for the one view.
struct WebViewConfig {
  bool hardwareAcceleration = false;  // --disable-gpu, --disable-gpu-compositing
  bool pageCache = false;             // --disable-features=BackForwardCache
#ifdef NDEBUG
  bool developerExtras = false;
#else
  bool developerExtras = true;  // the inspector, in debug builds only
#endif
};

// The page's policy. Nonces and hash sources are added per HTML response by
// the resolver; base-uri and form-action close two holes default-src leaves.
// frame-src 'none': the page has no frames, so every document of its origin
// is a top frame. The command channel relies on that: a custom-scheme
// request does not say which frame sent it, only its origin.
inline constexpr std::string_view content_security_policy =
    "default-src 'self'; "
    "img-src 'self' ddimg: http://ddimg.localhost https://cdn.discordapp.com; "
    "style-src 'self' 'unsafe-inline'; "
    "connect-src ipc: http://ipc.localhost; "
    "base-uri 'none'; form-action 'none'; frame-src 'none'";
static_assert(content_security_policy.find("default-src") != std::string_view::npos);

// Window operations the page may ask the host for (its own title bar) beside
// the application's commands. Everything else of the shell stays closed.
inline constexpr std::array<std::string_view, 5> page_window_operations = {
    "minimize", "toggle_maximize", "close", "start_dragging", "is_maximized"};

struct UpdaterConfig {
  std::string_view installMode = "passive";
};

struct AppConfig {
  AppIdentity identity;
  WindowConfig window;
  WebViewConfig webView;
  std::string_view csp = content_security_policy;
  std::span<const std::string_view> windowOperations = page_window_operations;
  UpdaterConfig updater;

  bool allows_window_operation(std::string_view operation) const {
    return std::ranges::find(windowOperations, operation) != windowOperations.end();
  }
};

inline const AppConfig& app_config() {
  static const AppConfig config;
  return config;
}

}  // namespace tarnwick
