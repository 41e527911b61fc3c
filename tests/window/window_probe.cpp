// tarnwick-window-probe OUT.png TIMEOUT_SECONDS [SINCE_NS]
// tarnwick-window-probe --close
// tarnwick-window-probe --identity TIMEOUT_SECONDS
// tarnwick-window-probe --hidden TIMEOUT_SECONDS
//
// Looks at the X display from outside the program: finds the top-level
// window titled "Tarnwick", waits until the page has painted into it (more
// than a few pixels that differ from the window's dominant colour), saves a
// screenshot of the window and prints one line:
//   painted-ms N size WxH colour #rrggbb
// N counts from SINCE_NS (CLOCK_REALTIME nanoseconds, e.g. `date +%s%N` just
// before the program was started), else from the probe's own start. Exits 1
// when no painted window appears in time. With --close it asks the window
// to close, as its close button would (exit 1 when there is no window).
// With --identity it waits for the window and prints what a desktop matches
// it to its launcher by, and who owns it:
//   class INSTANCE CLASS app-id ID pid N
// (WM_CLASS, the _GTK_APPLICATION_ID GTK sets for a GApplication's window,
// and _NET_WM_PID). With --hidden it waits until no Tarnwick window is shown
// (exit 1 when one still is at the time-out).
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace {

struct Found {
  Window window;
  int x, y, width, height;
};

// Windows come and go while the probe looks (GTK and WebKit map and unmap
// helper windows): an X error about one of them is not the probe's failure.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

std::optional<Found> find_window(Display* display) {
  Window root = DefaultRootWindow(display), parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Found> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    if (XFetchName(display, children[i], &name) && name && std::string(name) == "Tarnwick" && attributes.width > 100) {
      found = Found{children[i], attributes.x, attributes.y, attributes.width, attributes.height};
    }
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

struct Look {
  unsigned dominant = 0;
  long others = 0;  // pixels clearly unlike the dominant colour
};

Look look_at(GdkPixbuf* shot) {
  const int w = gdk_pixbuf_get_width(shot), h = gdk_pixbuf_get_height(shot);
  const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
  const guchar* pixels = gdk_pixbuf_get_pixels(shot);
  auto rgb = [&](int x, int y) {
    const guchar* p = pixels + y * stride + x * channels;
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
  };
  std::map<unsigned, long> counts;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 2) ++counts[rgb(x, y)];
  Look look;
  long best = -1;
  for (auto [colour, n] : counts)
    if (n > best) best = n, look.dominant = colour;
  auto far = [&](unsigned c) {
    for (int shift : {0, 8, 16}) {
      int a = int((c >> shift) & 0xff), b = int((look.dominant >> shift) & 0xff);
      if (std::abs(a - b) > 40) return true;
    }
    return false;
  };
  for (auto [colour, n] : counts)
    if (far(colour)) look.others += n;
  return look;
}

int close_window(Display* display) {
  auto found = find_window(display);
  if (!found) return 1;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = found->window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, found->window, False, NoEventMask, &event);
  XFlush(display);
  return 0;
}

long long now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string text_property(Display* display, Window window, const char* name) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success && data) {
    if (format == 8) text.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return text;
}

long window_pid(Display* display, Window window) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success && data) {
    if (count == 1 && format == 32) pid = *reinterpret_cast<long*>(data);
    XFree(data);
  }
  return pid;
}

int print_identity(Display* display, long long deadline) {
  while (now_ns() < deadline) {
    if (auto found = find_window(display)) {
      XClassHint hint{};
      std::string instance, klass;
      if (XGetClassHint(display, found->window, &hint)) {
        instance = hint.res_name ? hint.res_name : "";
        klass = hint.res_class ? hint.res_class : "";
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
      }
      const std::string app_id = text_property(display, found->window, "_GTK_APPLICATION_ID");
      std::printf("class %s %s app-id %s pid %ld\n", instance.c_str(), klass.c_str(),
                  app_id.empty() ? "-" : app_id.c_str(), window_pid(display, found->window));
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::fprintf(stderr, "tarnwick-window-probe: no Tarnwick window\n");
  return 1;
}

int wait_hidden(Display* display, long long deadline) {
  for (;;) {
    if (!find_window(display)) return 0;
    if (now_ns() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::fprintf(stderr, "tarnwick-window-probe: the Tarnwick window is still shown\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--close") {
    gtk_init(nullptr, nullptr);
    XSetErrorHandler(ignore_x_error);
    return close_window(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()));
  }
  if (argc == 3 && std::string(argv[1]) == "--identity") {
    gtk_init(nullptr, nullptr);
    XSetErrorHandler(ignore_x_error);
    return print_identity(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()),
                          now_ns() + std::atoll(argv[2]) * 1'000'000'000LL);
  }
  if (argc == 3 && std::string(argv[1]) == "--hidden") {
    gtk_init(nullptr, nullptr);
    XSetErrorHandler(ignore_x_error);
    return wait_hidden(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()),
                       now_ns() + std::atoll(argv[2]) * 1'000'000'000LL);
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: tarnwick-window-probe OUT.png TIMEOUT_SECONDS [SINCE_NS]\n");
    return 2;
  }
  const long long start = argc > 3 ? std::atoll(argv[3]) : now_ns();
  const long long deadline = now_ns() + std::atoll(argv[2]) * 1'000'000'000LL;
  gtk_init(nullptr, nullptr);
  XSetErrorHandler(ignore_x_error);
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  GdkWindow* root = gdk_get_default_root_window();

  while (now_ns() < deadline) {
    if (auto window = find_window(display)) {
      GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, window->x, window->y, window->width, window->height);
      if (shot) {
        const Look look = look_at(shot);
        if (look.others > 40) {
          const long long painted = now_ns();
          gdk_pixbuf_save(shot, argv[1], "png", nullptr, nullptr);
          std::printf("painted-ms %lld size %dx%d colour #%06x\n", (painted - start) / 1'000'000, window->width,
                      window->height, look.dominant);
          g_object_unref(shot);
          return 0;
        }
        g_object_unref(shot);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::fprintf(stderr, "tarnwick-window-probe: no painted Tarnwick window within %s s\n", argv[2]);
  return 1;
}
