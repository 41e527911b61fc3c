/*
 * Builds and drives the window "main". create() makes the PageHost that the scheme handlers share;
 * build() then makes the web context, the GTK window and the page view, wires the signals and
 * loads the start page. Closing only hides the window and remembers its position, and
 * bring_to_front restores it. Every change of visibility passes through emit_window_active, which
 * sends "window-active" to the page only when the value changes. The page's title-bar commands
 * reach window_operation through a lambda that host_ holds.
 */
#include "host/gtk/main_window.hpp"

#include <algorithm>
#include <string>

#include "channel/event_table.hpp"
#include "page/bridge.hpp"
#include "platform/linux/main_thread.hpp"
#include "host/gtk/page_view.hpp"
#include "host/gtk/web_context.hpp"
#include "host/gtk/window_edges.hpp"

namespace tarnwick::host {

namespace {

// Uses only the low 24 bits of rgb, so the colour is always six hex digits; e.g. 0x1a2b3c gives
// "#1a2b3c", well within the 64-byte buffer.
void paint_background(GtkWidget* window, std::uint32_t rgb) {
  char css[64];
  g_snprintf(css, sizeof css, "window { background-color: #%06x; }", rgb & 0xffffffu);
  auto provider = platform::GObjectHolder<GtkCssProvider>::adopt(gtk_css_provider_new());
  gtk_css_provider_load_from_data(provider.get(), css, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// Passes the window as the signal's user data, and the handler casts it back; handlers must be
// captureless lambdas turned into function pointers with a leading +.
template <class F>
void on(GtkWidget* widget, const char* signal, MainWindow* self, F handler) {
  g_signal_connect(widget, signal, G_CALLBACK(handler), self);
}

}  // namespace

// The constructor is private, so every window is owned by a shared_ptr, which bring_back_if_hidden
// relies on through weak_from_this.
std::shared_ptr<MainWindow> MainWindow::create(Options options) {
  std::shared_ptr<MainWindow> window(new MainWindow(options));
  window->build(options);
  return window;
}

// Each window gets a fresh invoke key; view stays null until make_page_view sets it.
MainWindow::MainWindow(Options& options) : app_(options.app) {
  host_ = std::make_unique<PageHost>(PageHost{options.app, options.context, std::move(options.commands),
                                              std::move(options.images), page::new_invoke_key(), nullptr, {}});
}

void MainWindow::build(Options& options) {
  const WindowConfig& config = options.context.config->window;
  // Captures a raw this, so the lambda must not be called after the window is gone.
  host_->window_operation = [this](const std::string& operation) { return window_operation(operation); };
  // The context is made from host_, so host_ must already hold the handlers.
  context_ = make_web_context(*host_, options.folders);

  GtkWidget* window = options.application ? gtk_application_window_new(options.application)
                                          : gtk_window_new(GTK_WINDOW_TOPLEVEL);
  window_ = platform::GObjectHolder<GtkWidget>::share(window);
  GtkWindow* w = GTK_WINDOW(window);
  gtk_window_set_title(w, std::string(config.title).c_str());
  gtk_window_set_default_size(w, config.width, config.height);
  GdkGeometry limits{};
  limits.min_width = config.minWidth;
  limits.min_height = config.minHeight;
  // Only a minimum size is hinted; there is no maximum.
  gtk_window_set_geometry_hints(w, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(w, config.resizable);
  gtk_window_set_decorated(w, config.decorations);
  paint_background(window, config.backgroundRgb);

  WebKitWebView* view = make_page_view(*host_, context_.get(), options.events);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // Edge resizing is enabled only for a window that is resizable and has no decorations.
  if (!config.decorations && config.resizable) enable_edge_resizing(w, GTK_WIDGET(view));

  // Returning TRUE stops the default handler, so a close only hides the window through
  // close_to_tray.
  on(window, "delete-event", this, +[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
    static_cast<MainWindow*>(self)->close_to_tray();
    return TRUE;  // never destroyed by a close
  });
  // Resizes (minimising and restoring among them), state changes and
  // gaining the focus re-check the active state; losing the focus does not.
  for (const char* signal : {"configure-event", "window-state-event", "focus-in-event"}) {
    on(window, signal, this, +[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
      static_cast<MainWindow*>(self)->report_active();
      return FALSE;
    });
  }

  // The load starts before the window is shown.
  webkit_web_view_load_uri(view, start_uri(config).c_str());
  gtk_widget_show(GTK_WIDGET(view));
  if (config.visible) {
    if (config.focused) gtk_window_present(w);
    else gtk_widget_show(window);
  }
  // Always sends the first report, because window_active_ starts at 2; a window configured as
  // invisible reports false.
  report_active();
}

// Destroying the GTK window also destroys the view it contains.
MainWindow::~MainWindow() {
  if (window_) gtk_widget_destroy(window_.get());
}

// A window with no GdkWindow yet, one never realised, counts as not minimised.
bool MainWindow::minimised() const {
  GdkWindow* surface = gtk_widget_get_window(window_.get());
  return surface && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_ICONIFIED);
}

void MainWindow::report_active() { emit_window_active(gtk_widget_get_visible(window_.get()) && !minimised()); }

// Only the event: WebKitGTK already treats a hidden or minimised window's
// view as not visible and stops painting it, and it has no call that lowers
// a view's memory level on demand.
void MainWindow::emit_window_active(bool active) {
  const std::uint8_t value = active ? 1 : 0;
  // exchange returns the previous value, so a repeated state sends nothing; e.g. focus-in on a
  // window already active.
  if (window_active_.exchange(value) == value) return;
  app_.emit(page_event::window_active.name, boost::json::value(active));
}

void MainWindow::close_to_tray() {
  int x = 0, y = 0;
  // The position is saved so that bring_to_front can move the window back to the same place.
  gtk_window_get_position(window(), &x, &y);
  hidden_at_ = {x, y};
  gtk_widget_hide(window_.get());
  emit_window_active(false);
}

void MainWindow::bring_to_front(bool focus) {
  // Active is reported before the window is shown again.
  emit_window_active(true);
  GtkWindow* w = window();
  if (minimised()) gtk_window_deiconify(w);
  if (hidden_at_) {
    gtk_window_move(w, hidden_at_->first, hidden_at_->second);
    hidden_at_.reset();
  }
  if (focus) {
    gtk_window_present(w);
    return;
  }
  // Focus-on-map is turned off only around this show, so the window appears without taking the
  // focus and later maps behave normally.
  gtk_window_set_focus_on_map(w, FALSE);
  gtk_widget_show(window_.get());
  gtk_window_set_focus_on_map(w, TRUE);
}

void MainWindow::bring_back_if_hidden() {
  // Only a weak reference is held, so if the window is gone by the time the main loop runs the
  // task, nothing happens.
  platform::run_on_main([weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self) return;
    if (gtk_widget_get_visible(self->window_.get()) && !self->minimised()) return;
    self->bring_to_front(false);
  });
}

void MainWindow::start_dragging() {
  GdkDisplay* display = gtk_widget_get_display(window_.get());
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  int x = 0, y = 0;
  // The pointer's current position becomes the drag's starting point.
  gdk_device_get_position(pointer, nullptr, &x, &y);
  // The page asks while its button is held; the move follows the pointer
  // until it is released.
  gtk_window_begin_move_drag(window(), GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
}

Reply MainWindow::window_operation(const std::string& operation) {
  // An operation the configuration does not allow is answered as an unknown command.
  if (!host_->context.config->allows_window_operation(operation))
    return fail(command_not_found("window/" + operation));
  GtkWindow* w = window();
  // Answers the JSON text true or false.
  if (operation == "is_maximized") return std::string(gtk_window_is_maximized(w) ? "true" : "false");
  if (operation == "minimize") gtk_window_iconify(w);
  else if (operation == "toggle_maximize") gtk_window_is_maximized(w) ? gtk_window_unmaximize(w) : gtk_window_maximize(w);
  else if (operation == "close") close_to_tray();
  else if (operation == "start_dragging") start_dragging();
  // Every other allowed operation answers null.
  return null_reply();
}

}  // namespace tarnwick::host
