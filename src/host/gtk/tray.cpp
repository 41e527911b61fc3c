#include "host/gtk/tray.hpp"

#include <libayatana-appindicator/app-indicator.h>

#include <optional>
#include <system_error>

#include "host/gtk/app_icon.hpp"

namespace tarnwick::host {

namespace {

constexpr const char* image_name = "tarnwick-tray";

double primary_scale() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = display ? gdk_display_get_primary_monitor(display) : nullptr;
  return monitor ? gdk_monitor_get_scale_factor(monitor) : 1.0;
}

// Writes the image file the indicator will load; answers its absolute path,
// or nothing when it could not be written.
std::optional<std::string> write_tray_image(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return std::nullopt;
  auto image = draw_app_icon(tray_icon_size(primary_scale()));
  if (!image) return std::nullopt;
  const std::string file = std::filesystem::absolute(dir / (std::string(image_name) + ".png"), ec).string();
  if (ec || !gdk_pixbuf_save(image.get(), file.c_str(), "png", nullptr, nullptr)) return std::nullopt;
  return file;
}

GtkWidget* add_item(GtkWidget* menu, const char* label, std::function<void()>* action) {
  GtkWidget* item = gtk_menu_item_new_with_label(label);
  g_signal_connect_swapped(item, "activate", G_CALLBACK(+[](gpointer data) {
                             auto* act = static_cast<std::function<void()>*>(data);
                             if (*act) (*act)();
                           }),
                           action);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  return item;
}

}  // namespace

Tray::~Tray() {
  if (indicator_) app_indicator_set_status(APP_INDICATOR(indicator_.get()), APP_INDICATOR_STATUS_PASSIVE);
  if (menu_) gtk_widget_destroy(menu_.get());
}

Result<std::unique_ptr<Tray>> build_tray(const std::string& id, TrayActions actions,
                                         const std::filesystem::path& image_dir) {
  std::unique_ptr<Tray> tray(new Tray());
  tray->actions_ = std::move(actions);

  GtkWidget* menu = gtk_menu_new();
  if (!menu) return fail("the tray menu could not be made");
  // Sinking turns the new menu's floating reference into the holder's.
  tray->menu_ = platform::GObjectHolder<GtkWidget>::adopt(GTK_WIDGET(g_object_ref_sink(menu)));
  GtkWidget* show = add_item(menu, "Show Tarnwick", &tray->actions_.show);
  add_item(menu, "Quit", &tray->actions_.quit);
  gtk_widget_show_all(menu);

  // The image goes by its absolute path, not through an icon-theme folder:
  // with a theme folder set, libayatana-appindicator 0.5.90 crashes in an
  // idle callback walking GTK's icon search path (seen under
  // AddressSanitizer). Can go once the library no longer does.
  const auto image = write_tray_image(image_dir);
  AppIndicator* indicator =
      app_indicator_new(id.c_str(), image ? image->c_str() : "", APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  if (!indicator) return fail("the tray icon could not be made");
  tray->indicator_ = platform::GObjectHolder<GObject>::adopt(G_OBJECT(indicator));
  app_indicator_set_title(indicator, "Tarnwick");
  app_indicator_set_menu(indicator, GTK_MENU(menu));
  app_indicator_set_secondary_activate_target(indicator, show);
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
  return tray;
}

}  // namespace tarnwick::host
