/*
 * Turns the pointer's place over a frameless window's filling widget into a resize edge. Motion
 * inside the band swaps in a resize cursor, and a single primary press there hands the drag to the
 * window manager. Both handlers go through edge_at, which gives no edge while the window is
 * maximized or not resizable, so the page keeps its pointer events then.
 */
#include "host/gtk/window_edges.hpp"

#include <optional>

#include "platform/linux/gobject_holder.hpp"

namespace tarnwick::host {

namespace {

constexpr int band = 5;  // logical pixels

std::optional<GdkWindowEdge> edge_at(GtkWindow* window, double x, double y) {
  if (gtk_window_is_maximized(window) || !gtk_window_get_resizable(window)) return std::nullopt;
  int width = 0, height = 0;
  gtk_window_get_size(window, &width, &height);
  // Corners are tested first, so a point in two bands picks the diagonal: with an 800 x 600
  // window, (2, 598) is bottom and left and gives south-west, while (400, 598) gives south.
  const bool left = x < band, right = x >= width - band, top = y < band, bottom = y >= height - band;
  if (top && left) return GDK_WINDOW_EDGE_NORTH_WEST;
  if (top && right) return GDK_WINDOW_EDGE_NORTH_EAST;
  if (bottom && left) return GDK_WINDOW_EDGE_SOUTH_WEST;
  if (bottom && right) return GDK_WINDOW_EDGE_SOUTH_EAST;
  if (top) return GDK_WINDOW_EDGE_NORTH;
  if (bottom) return GDK_WINDOW_EDGE_SOUTH;
  if (left) return GDK_WINDOW_EDGE_WEST;
  if (right) return GDK_WINDOW_EDGE_EAST;
  return std::nullopt;
}

const char* cursor_name(GdkWindowEdge edge) {
  switch (edge) {
    case GDK_WINDOW_EDGE_NORTH_WEST: return "nw-resize";
    case GDK_WINDOW_EDGE_NORTH_EAST: return "ne-resize";
    case GDK_WINDOW_EDGE_SOUTH_WEST: return "sw-resize";
    case GDK_WINDOW_EDGE_SOUTH_EAST: return "se-resize";
    case GDK_WINDOW_EDGE_NORTH: return "n-resize";
    case GDK_WINDOW_EDGE_SOUTH: return "s-resize";
    case GDK_WINDOW_EDGE_WEST: return "w-resize";
    case GDK_WINDOW_EDGE_EAST: return "e-resize";
  }
  return "default";
}

gboolean on_motion(GtkWidget* surface, GdkEventMotion* event, gpointer window) {
  auto edge = edge_at(GTK_WINDOW(window), event->x, event->y);
  if (!edge) return FALSE;  // the page sets its own cursor
  // A cursor is made on each motion event inside the band; the holder drops its reference when the
  // handler returns.
  auto cursor = platform::GObjectHolder<GdkCursor>::adopt(gdk_cursor_new_from_name(gtk_widget_get_display(surface), cursor_name(*edge)));
  gdk_window_set_cursor(event->window, cursor.get());
  // Returning TRUE keeps the event from reaching the page.
  return TRUE;
}

gboolean on_press(GtkWidget*, GdkEventButton* event, gpointer window) {
  // Double and triple presses and every other button go on to the page.
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
  auto edge = edge_at(GTK_WINDOW(window), event->x, event->y);
  if (!edge) return FALSE;
  // The drag takes screen coordinates and the event's time, not the widget-relative position that
  // chose the edge.
  gtk_window_begin_resize_drag(GTK_WINDOW(window), *edge, static_cast<gint>(event->button),
                               static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time);
  return TRUE;
}

}  // namespace

// `window` is passed without a reference of its own, so it must outlive `surface` and these
// handlers.
void enable_edge_resizing(GtkWindow* window, GtkWidget* surface) {
  g_signal_connect(surface, "motion-notify-event", G_CALLBACK(on_motion), window);
  g_signal_connect(surface, "button-press-event", G_CALLBACK(on_press), window);
}

}  // namespace tarnwick::host
