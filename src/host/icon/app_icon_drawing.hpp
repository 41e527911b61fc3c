#pragma once
// The program's icon as a drawing: a dark rounded square with a map of three
// routes between a teal base (lower left) and a coral base (upper right).
// Only cairo, so the build can render the same drawing into the icon files
// that the desktop's launcher shows, and the window and tray never drift
// from them.
#include <cairo.h>

namespace tarnwick::host {

// The sizes below which the bases' small diamonds are left out (they would
// be a smudge of a pixel or two).
inline constexpr int kIconDiamondsFrom = 128;

// Draws the icon into the square (0, 0)-(size, size) of `cr`, on whatever
// surface it paints (pixels, SVG). Thread-agnostic: `cr` is the caller's.
void draw_app_icon_into(cairo_t* cr, double size);

}  // namespace tarnwick::host
