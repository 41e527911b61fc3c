#pragma once
#include <gtk/gtk.h>

namespace tarnwick::host {

// thread: main. A window without the system frame has no borders to resize
// it by: a thin band along the edges of `surface` (the widget that fills the
// window) shows the resize cursor and starts a resize drag on a primary
// click. Inside the band the page gets no pointer events.
void enable_edge_resizing(GtkWindow* window, GtkWidget* surface);

}  // namespace tarnwick::host
