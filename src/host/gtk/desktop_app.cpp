#include "host/gtk/desktop_app.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>

#include "app/state_parts.hpp"
#include "host/gtk/app_icon.hpp"
#include "host/gtk/main_window.hpp"
#include "host/gtk/tray.hpp"
#include "platform/fatal.hpp"
#include "platform/linux/file_dialogs_gtk.hpp"

namespace tarnwick::host {

namespace {

struct Desktop {
  AppHandle app;
  std::shared_ptr<PageEvents> events;
  DesktopStart start;
  GtkApplication* gtk = nullptr;
  std::shared_ptr<MainWindow> window;
  std::unique_ptr<Tray> tray;
};

// thread: main. The first activation starts everything; every later one is
// a second launch handing over.
void on_activate(GtkApplication* gtk, gpointer data) {
  auto& d = *static_cast<Desktop*>(data);
  if (d.window) {
    d.window->bring_to_front(true);
    return;
  }
  // The class half of the window's class too (GTK's start-up sets it to the
  // capitalised program name, so only now, before the window exists).
  gdk_set_program_class(d.start.identifier.c_str());
  const bool keep_data = d.start.context.config->window.persistentStorage;
  d.window = MainWindow::create({d.app, d.start.context, d.start.commands, d.start.images, d.events,
                                 keep_data ? d.start.website_folders : std::nullopt, gtk});
  std::weak_ptr<MainWindow> owner = d.window;
  d.app.shell().set_file_dialogs(platform::make_gtk_file_dialogs([owner]() -> GtkWindow* {
    auto window = owner.lock();
    return window ? window->window() : nullptr;
  }));
  auto state = d.start.setup(d.app);
  if (!state) platform::fatal_error("Failed to setup app: " + state.error());

  std::weak_ptr<MainWindow> window = d.window;
  TrayActions actions{[window] {
                        if (auto w = window.lock()) w->bring_to_front(true);
                      },
                      [gtk] { g_application_quit(G_APPLICATION(gtk)); }};
  auto tray = build_tray(d.start.identifier, std::move(actions), folders_of(**state).cache / "tray");
  if (!tray) platform::fatal_error("Failed to setup app: " + tray.error());
  d.tray = std::move(*tray);
  set_window_icons(d.window->window());
  d.app.shell().set_main_window(d.window);
}

gboolean quit_on_signal(gpointer gtk) {
  g_application_quit(G_APPLICATION(gtk));
  return G_SOURCE_CONTINUE;
}

}  // namespace

int run_desktop_app(const AppHandle& app, std::shared_ptr<PageEvents> events, DesktopStart start) {
  Desktop desktop{app, std::move(events), std::move(start)};
  // The window's class (X11) and app id (Wayland) come from the program's
  // name: the application id, as the desktop entry's file name and
  // StartupWMClass say, so the desktop shows the window under its launcher.
  g_set_prgname(desktop.start.identifier.c_str());
  auto gtk = platform::GObjectHolder<GtkApplication>::adopt(
      gtk_application_new(desktop.start.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS));
  desktop.gtk = gtk.get();
  g_signal_connect(gtk.get(), "activate", G_CALLBACK(on_activate), &desktop);
  g_unix_signal_add(SIGINT, quit_on_signal, gtk.get());
  g_unix_signal_add(SIGTERM, quit_on_signal, gtk.get());
  // The command line is not the shell's business: only the program name goes in.
  char program[] = "tarnwick";
  char* argv[] = {program, nullptr};
  const int status = g_application_run(G_APPLICATION(gtk.get()), 1, argv);
  desktop.tray.reset();
  desktop.window.reset();
  return status;
}

}  // namespace tarnwick::host
