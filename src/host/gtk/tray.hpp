#pragma once
// The tray icon: an AppIndicator with the menu "Show Tarnwick" / "Quit".
// AppIndicator has no left-click event, so showing the window is the first
// menu item, and the middle click does the same.
#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/linux/gobject_holder.hpp"
#include "core/result.hpp"

namespace tarnwick::host {

struct TrayActions {
  std::function<void()> show;  // thread: main
  std::function<void()> quit;  // thread: main
};

class Tray {
 public:
  ~Tray();
  GtkMenu* menu() const { return GTK_MENU(menu_.get()); }

 private:
  friend Result<std::unique_ptr<Tray>> build_tray(const std::string&, TrayActions, const std::filesystem::path&);
  Tray() = default;

  TrayActions actions_;
  platform::GObjectHolder<GtkWidget> menu_;
  platform::GObjectHolder<GObject> indicator_;
};

// thread: main. `id` names the icon on the desktop's tray; the image is
// drawn into `image_dir` (the indicator takes images by file only). A tray
// without an image is still a tray: a failure there is passed over.
Result<std::unique_ptr<Tray>> build_tray(const std::string& id, TrayActions actions,
                                         const std::filesystem::path& image_dir);

}  // namespace tarnwick::host
