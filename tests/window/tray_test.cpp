// The tray icon's menu and image (under Xvfb, with no tray host to show it).
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cmath>

#include "host/gtk/app_icon.hpp"
#include "host/gtk/tray.hpp"
#include "support/test_app.hpp"

using namespace tarnwick;
using namespace tarnwick::host;
using namespace tarnwick::platform;

TEST(Tray, OffersShowFirstAndQuitAndDrawsItsImage) {
  gtk_init(nullptr, nullptr);
  tarnwick::testing::TempDir dir;
  int shown = 0, quit = 0;
  // The two callbacks count activations, so the test can tell which menu item fired; the tray
  // writes its image under dir/tray, which is read back below.
  auto tray = build_tray("gg.tarnwick.test", {[&] { ++shown; }, [&] { ++quit; }}, dir.path() / "tray");
  ASSERT_TRUE(tray) << tray.error();

  // The menu must hold exactly two items, with Show first and Quit second.
  GList* items = gtk_container_get_children(GTK_CONTAINER((*tray)->menu()));
  ASSERT_EQ(g_list_length(items), 2u);
  auto* show_item = GTK_MENU_ITEM(g_list_nth_data(items, 0));
  auto* quit_item = GTK_MENU_ITEM(g_list_nth_data(items, 1));
  EXPECT_STREQ(gtk_menu_item_get_label(show_item), "Show Tarnwick");
  EXPECT_STREQ(gtk_menu_item_get_label(quit_item), "Quit");
  // Activating Show must bump only its own counter, which shows the callbacks are not swapped.
  gtk_menu_item_activate(show_item);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(quit, 0);
  gtk_menu_item_activate(quit_item);
  EXPECT_EQ(quit, 1);
  g_list_free(items);

  // Xvfb's one monitor has scale factor 1: the 16-pixel image.
  GError* error = nullptr;
  auto image = GObjectHolder<GdkPixbuf>::adopt(
      gdk_pixbuf_new_from_file((dir.path() / "tray" / "tarnwick-tray.png").c_str(), &error));
  // The holder owns the error, so its message stays valid for the assertion and is freed
  // afterwards.
  GErrorHolder held(error);
  ASSERT_TRUE(image) << (held ? held->message : "");
  EXPECT_EQ(gdk_pixbuf_get_width(image.get()), 16);
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(image.get()));
}

TEST(Tray, ImageSizeFollowsThePrimaryMonitorsScale) {
  // Each pair is a scale and its expected pixel size: 1.5 and 2.0 both give 32, 2.5 gives 64, and
  // a NaN scale falls back to 16.
  const std::pair<double, int> cases[] = {{0.5, 16}, {1.0, 16}, {1.5, 32}, {2.0, 32}, {2.5, 64}, {NAN, 16}};
  for (auto [scale, size] : cases) EXPECT_EQ(tray_icon_size(scale), size) << scale;
}
