#pragma once
// What the window's scheme handlers share: the application, the embedded
// page and the bridge's per-launch key. Lives as long as its web context.
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>

#include "app/app_context.hpp"
#include "app/app_handle.hpp"
#include "app/command.hpp"
#include "app/dispatcher.hpp"
#include "ddragon/ddimg_scheme.hpp"

namespace tarnwick::host {

// The page's origin inside the window, and the bridge's two bases.
inline constexpr std::string_view page_origin = "tarnwick://localhost";
inline constexpr std::string_view page_root = "tarnwick://localhost/";
inline constexpr std::string_view ipc_base = "ipc://localhost";
inline constexpr std::string_view image_base = "ddimg://localhost";

// The back end's two handlers for the page's requests.
using CommandHandler = std::function<void(CommandRequest)>;
using ImageHandler = std::function<void(const AppHandle&, std::string path, ImageResponder)>;

struct PageHost {
  AppHandle app;
  AppContext context;
  CommandHandler commands;
  ImageHandler images;
  std::string invoke_key;
  WebKitWebView* view = nullptr;  // the window's own view, once made
  // thread: main. Performs one of the page's window operations (its title
  // bar); answers JSON like a command.
  std::function<Reply(const std::string& operation)> window_operation;
};

}  // namespace tarnwick::host
