// Tarnwick's entry: the self-test switches, else the normal start.
#include <glib-unix.h>
#include <glib.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_handle.hpp"
#include "app/run_app.hpp"
#include "app/setup.hpp"
#include "platform/fatal.hpp"
#include "platform/linux/web_browser_gio.hpp"

using namespace tarnwick;

namespace {

gboolean quit_loop(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  Config config;
  if (auto selftest = parse_selftest_switch(args)) {
    run_selftest_mode(*selftest, config);
    return 0;
  }

  Runtime runtime;
  auto shell = std::make_shared<Shell>(runtime, config, nullptr, std::make_shared<platform::GioWebBrowser>());
  AppHandle app(shell);
  if (auto state = setup_app(app); !state) platform::fatal_error("Failed to setup app: " + state.error());

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_unix_signal_add(SIGINT, quit_loop, loop);
  g_unix_signal_add(SIGTERM, quit_loop, loop);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}
