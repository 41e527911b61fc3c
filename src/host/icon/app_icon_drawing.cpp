/*
 * Draws the icon with cairo paths on a 64-unit grid scaled to the asked size: a rounded
 * background, three stroked routes, then a filled disc at each base with a diamond cut into it at
 * large sizes.
 */
#include "host/icon/app_icon_drawing.hpp"

#include <array>
#include <tuple>

namespace tarnwick::host {

namespace {

constexpr double kPi = 3.14159265358979323846;

void set_rgb(cairo_t* cr, unsigned rgb) {
  // Each byte of the packed value is divided by 255, so a byte of 0xff gives 1.0.
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
}

constexpr unsigned background = 0x101a2b, teal = 0x58d6d0, coral = 0xff9a76, light = 0xf1f5fa;

// Drawn on a 64 x 64 grid.
void draw(cairo_t* cr, bool with_diamonds) {
  // The square runs from 2 to 62, leaving a margin of 2 units on every side, with corners of
  // radius 12.
  const double r = 12, lo = 2, hi = 62;
  // A new sub-path keeps the first arc from being joined by a line to any earlier point.
  cairo_new_sub_path(cr);
  cairo_arc(cr, hi - r, lo + r, r, -kPi / 2, 0);
  cairo_arc(cr, hi - r, hi - r, r, 0, kPi / 2);
  cairo_arc(cr, lo + r, hi - r, r, kPi / 2, kPi);
  cairo_arc(cr, lo + r, lo + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
  set_rgb(cr, background);
  cairo_fill(cr);

  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The bevel comes from the 6-unit diagonal segments drawn below, not from the join style.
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

  // The discs come after the strokes, so they cover the routes' round caps at both bases.
  for (auto [x, y, colour] : std::array<std::tuple<double, double, unsigned>, 2>{{{16, 48, teal}, {48, 16, coral}}}) {
    cairo_arc(cr, x, y, 7, 0, 2 * kPi);
    set_rgb(cr, colour);
    cairo_fill(cr);
    if (!with_diamonds) continue;
    cairo_move_to(cr, x, y - 3);
    cairo_line_to(cr, x + 3, y);
    cairo_line_to(cr, x, y + 3);
    cairo_line_to(cr, x - 3, y);
    cairo_close_path(cr);
    // Filling in the background colour makes the diamond read as a hole in the disc.
    set_rgb(cr, background);
    cairo_fill(cr);
  }
}

}  // namespace

void draw_app_icon_into(cairo_t* cr, double size) {
  cairo_save(cr);
  // A size of 32 scales by 0.5, so the 64-unit grid fills 32 pixels; save and restore leave the
  // caller's transform as it was.
  cairo_scale(cr, size / 64.0, size / 64.0);
  // Sizes of 128 and above get the diamonds; at 64 a diamond is 6 pixels across.
  draw(cr, size >= kIconDiamondsFrom);
  cairo_restore(cr);
}

}  // namespace tarnwick::host
