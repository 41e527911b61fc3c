/*
 * Draws the application icon with cairo at any pixel size and hands it to GTK as pixbufs. draw
 * paints on a 64-unit grid, and draw_app_icon scales that grid to the size asked for and copies
 * the surface into a pixbuf. set_window_icons offers six sizes to a window, and tray_icon_size
 * picks a size from a display scale.
 */
#include "platform/linux/app_icon.hpp"

#include <cairo.h>

#include <array>
#include <memory>
#include <tuple>

namespace tarnwick::platform {

namespace {

using SurfaceHolder = std::unique_ptr<cairo_surface_t, GFree<cairo_surface_destroy>>;
using CairoHolder = std::unique_ptr<cairo_t, GFree<cairo_destroy>>;

void set_rgb(cairo_t* cr, unsigned rgb) {
  // Splits 0xRRGGBB into channels: 0x58d6d0 gives 88/255, 214/255 and 208/255.
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
}

constexpr unsigned background = 0x101a2b, teal = 0x58d6d0, coral = 0xff9a76, light = 0xf1f5fa;

// Drawn on a 64 x 64 grid.
void draw(cairo_t* cr, bool with_diamonds) {
  // Four quarter arcs of radius 12 inside 2..62 make a rounded square. The first corner's centre
  // is at (50, 14).
  const double r = 12, lo = 2, hi = 62;
  cairo_new_sub_path(cr);
  cairo_arc(cr, hi - r, lo + r, r, -G_PI / 2, 0);
  cairo_arc(cr, hi - r, hi - r, r, 0, G_PI / 2);
  cairo_arc(cr, lo + r, hi - r, r, G_PI / 2, G_PI);
  cairo_arc(cr, lo + r, lo + r, r, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr);
  set_rgb(cr, background);
  cairo_fill(cr);

  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  // Top route: up the left side and along the top, the corner bevelled.
  cairo_move_to(cr, 16, 48);
  cairo_line_to(cr, 16, 22);
  cairo_line_to(cr, 22, 16);
  cairo_line_to(cr, 48, 16);
  set_rgb(cr, teal);
  cairo_stroke(cr);
  // Bottom route: down the right side and along the bottom.
  cairo_move_to(cr, 48, 16);
  cairo_line_to(cr, 48, 42);
  cairo_line_to(cr, 42, 48);
  cairo_line_to(cr, 16, 48);
  set_rgb(cr, coral);
  cairo_stroke(cr);
  // Middle route: the straight bar between the bases.
  cairo_move_to(cr, 16, 48);
  cairo_line_to(cr, 48, 16);
  set_rgb(cr, light);
  cairo_stroke(cr);

  // A dot of radius 7 covers each route end. From 128 pixels up, a small background-coloured
  // diamond is cut into each dot.
  for (auto [x, y, colour] : std::array<std::tuple<double, double, unsigned>, 2>{{{16, 48, teal}, {48, 16, coral}}}) {
    cairo_arc(cr, x, y, 7, 0, 2 * G_PI);
    set_rgb(cr, colour);
    cairo_fill(cr);
    if (!with_diamonds) continue;
    cairo_move_to(cr, x, y - 3);
    cairo_line_to(cr, x + 3, y);
    cairo_line_to(cr, x, y + 3);
    cairo_line_to(cr, x - 3, y);
    cairo_close_path(cr);
    set_rgb(cr, background);
    cairo_fill(cr);
  }
}

}  // namespace

GObjectHolder<GdkPixbuf> draw_app_icon(int size) {
  SurfaceHolder surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
  CairoHolder cr(cairo_create(surface.get()));
  // Maps 64 units to `size` pixels, so at 16 pixels one unit is a quarter pixel.
  cairo_scale(cr.get(), size / 64.0, size / 64.0);
  draw(cr.get(), size >= 128);
  // Flushes cairo's drawing before the pixels are read back.
  cairo_surface_flush(surface.get());
  return GObjectHolder<GdkPixbuf>::adopt(gdk_pixbuf_get_from_surface(surface.get(), 0, 0, size, size));
}

void set_window_icons(GtkWindow* window) {
  GList* icons = nullptr;
  std::array<GObjectHolder<GdkPixbuf>, 6> drawn;
  const std::array<int, 6> sizes{16, 24, 32, 48, 64, 256};
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    drawn[i] = draw_app_icon(sizes[i]);
    // A size whose pixbuf could not be made is left out of the list.
    if (drawn[i]) icons = g_list_append(icons, drawn[i].get());
  }
  gtk_window_set_icon_list(window, icons);  // takes references of its own
  // Frees only the list cells; the pixbufs stay owned by `drawn`.
  g_list_free(icons);
}

// A scale of 1.5 gives 32, and a scale of 3 gives 64.
int tray_icon_size(double scale) {
  if (scale > 2.0) return 64;
  if (scale > 1.0) return 32;
  return 16;  // also for NaN: every comparison above is false
}

}  // namespace tarnwick::platform
