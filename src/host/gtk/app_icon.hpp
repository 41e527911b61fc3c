#pragma once
// The program's icon, drawn at any size: a dark rounded square with a map of
// three routes between a teal base (lower left) and a coral base (upper
// right). Used for the window's icons and the tray image.
#include <gtk/gtk.h>

#include "platform/linux/gobject_holder.hpp"

namespace tarnwick::host {

// thread: main
platform::GObjectHolder<GdkPixbuf> draw_app_icon(int size);

// thread: main. The window's icons at the usual sizes.
void set_window_icons(GtkWindow* window);

// The tray image's size for the primary monitor's scale factor: 16 up to
// 1.0, 32 up to 2.0, 64 above (and 16 for a factor that is not a number).
int tray_icon_size(double scale);

}  // namespace tarnwick::host
