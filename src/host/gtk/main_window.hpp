#pragma once
// The window "main": a GTK window holding the page's web view. Closing it
// only hides it (the program lives on in the tray); "window-active" tells
// the page whether it can be seen (visible and not minimised).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/setup.hpp"
#include "platform/linux/gobject_holder.hpp"
#include "host/gtk/page_events.hpp"
#include "host/gtk/page_host.hpp"
#include "platform/main_window.hpp"

namespace tarnwick::host {

class MainWindow final : public platform::MainWindowControl, public std::enable_shared_from_this<MainWindow> {
 public:
  struct Options {
    AppHandle app;
    AppContext context;
    CommandHandler commands;
    ImageHandler images;
    std::shared_ptr<PageEvents> events;
    std::optional<DataFolders> folders;      // none: website data is not kept
    GtkApplication* application = nullptr;  // none: a plain window
  };

  // thread: main. Builds the window from the configuration, shows it and
  // starts loading the page.
  static std::shared_ptr<MainWindow> create(Options options);
  ~MainWindow() override;  // thread: main; destroys the window

  GtkWindow* window() const { return GTK_WINDOW(window_.get()); }
  WebKitWebView* view() const { return host_->view; }
  const std::string& invoke_key() const { return host_->invoke_key; }

  // thread: main. Shows the window (un-minimised), with the focus when
  // `focus`; reports it active first.
  void bring_to_front(bool focus);
  // thread: main. What a close request does: hide, report inactive.
  void close_to_tray();
  // thread: any
  void bring_back_if_hidden() override;

  // thread: main. One of the page's window operations: "minimize",
  // "toggle_maximize", "close", "start_dragging" (answer null) and
  // "is_maximized" (answers true or false).
  Reply window_operation(const std::string& operation);

 private:
  explicit MainWindow(Options& options);
  void build(Options& options);
  void report_active();  // thread: main
  void emit_window_active(bool active);
  bool minimised() const;
  void start_dragging();

  AppHandle app_;
  std::unique_ptr<PageHost> host_;  // its address is the scheme handlers' data
  platform::GObjectHolder<WebKitWebContext> context_;
  platform::GObjectHolder<GtkWidget> window_;
  std::optional<std::pair<int, int>> hidden_at_;  // where the window was when hidden
  // The last "window-active" sent: 0 false, 1 true, 2 none yet (so the first
  // report always goes out).
  std::atomic<std::uint8_t> window_active_{2};
};

}  // namespace tarnwick::host
