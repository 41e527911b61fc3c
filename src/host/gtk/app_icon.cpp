/*
 * Draws the icon with cairo into an ARGB image surface of the requested size and converts the
 * result to a GdkPixbuf. set_window_icons does this at six sizes to give the window its icon list.
 */
#include "host/gtk/app_icon.hpp"

#include <cairo.h>

#include <array>
#include <memory>

#include "host/icon/app_icon_drawing.hpp"

namespace tarnwick::host {

namespace {

using SurfaceHolder = std::unique_ptr<cairo_surface_t, platform::GFree<cairo_surface_destroy>>;
using CairoHolder = std::unique_ptr<cairo_t, platform::GFree<cairo_destroy>>;

}  // namespace

platform::GObjectHolder<GdkPixbuf> draw_app_icon(int size) {
  SurfaceHolder surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
  CairoHolder cr(cairo_create(surface.get()));
  draw_app_icon_into(cr.get(), size);
  cairo_surface_flush(surface.get());
  // The flush finishes the drawing before GDK copies the pixels; the holders then destroy the
  // context and surface, since the new pixbuf has its own copy.
  return platform::GObjectHolder<GdkPixbuf>::adopt(gdk_pixbuf_get_from_surface(surface.get(), 0, 0, size, size));
}

void set_window_icons(GtkWindow* window) {
  GList* icons = nullptr;
  std::array<platform::GObjectHolder<GdkPixbuf>, 6> drawn;
  const std::array<int, 6> sizes{16, 24, 32, 48, 64, 256};
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    drawn[i] = draw_app_icon(sizes[i]);
    // A size whose drawing failed is left out instead of adding a null entry to the list.
    if (drawn[i]) icons = g_list_append(icons, drawn[i].get());
  }
  gtk_window_set_icon_list(window, icons);  // takes references of its own
  // Only the list cells are freed here; the pixbufs stay owned by drawn until the function
  // returns.
  g_list_free(icons);
}

// For a scale of 1.5 the second test holds and the size is 32; exactly 2.0 also gives 32, since
// the tests are strict.
int tray_icon_size(double scale) {
  if (scale > 2.0) return 64;
  if (scale > 1.0) return 32;
  return 16;  // also for NaN: every comparison above is false
}

}  // namespace tarnwick::host
