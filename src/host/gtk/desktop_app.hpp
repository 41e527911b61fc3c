#pragma once
// The desktop application: one running instance per user session (by the
// application identifier), the window "main", set-up, the tray and the
// window's icons, then the GTK main loop until "Quit".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/app_context.hpp"
#include "app/app_handle.hpp"
#include "app/dispatcher.hpp"
#include "app/setup.hpp"
#include "ddragon/ddimg_scheme.hpp"
#include "host/gtk/page_events.hpp"
#include "core/result.hpp"

namespace tarnwick::host {

// What the program registers with the desktop shell, in the order it does.
struct DesktopStart {
  std::string identifier;  // the application id: the single-instance guard's name, the window's class
  // The set-up step: runs once, on the main thread, after the window exists
  // and before any command of the page. An error is fatal.
  std::function<Result<std::shared_ptr<AppState>>(const AppHandle&)> setup;
  // Where the web view keeps its website data; none: nothing is kept.
  std::optional<DataFolders> website_folders;
  std::function<void(const AppHandle&, std::string path, ImageResponder)> images;  // the ddimg scheme
  std::function<void(CommandRequest)> commands;                                    // the command channel
  AppContext context;
};

// thread: main. Runs until "Quit" (or SIGINT/SIGTERM) and answers the loop's
// exit status. A second launch hands over to the running instance, which
// shows its window, and answers 0 at once.
int run_desktop_app(const AppHandle& app, std::shared_ptr<PageEvents> events, DesktopStart start);

}  // namespace tarnwick::host
