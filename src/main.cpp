// Tarnwick's entry: the self-test switches, else the normal start.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_context.hpp"
#include "app/app_handle.hpp"
#include "app/dispatcher.hpp"
#include "app/run_app.hpp"
#include "app/setup.hpp"
#include "app/commands/static_commands.hpp"
#include "net/http_client.hpp"
#include "page/program_page.hpp"
#include "platform/linux/credentials_libsecret.hpp"
#include "host/gtk/desktop_app.hpp"
#include "platform/linux/main_thread.hpp"
#include "host/gtk/page_events.hpp"
#include "platform/linux/web_browser_gio.hpp"
#include "runtime/runtime.hpp"

using namespace tarnwick;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  Config config;
  // The data folder: TARNWICK_DATA_DIR when set (also when empty), else the
  // per-user folders.
  std::optional<std::filesystem::path> data_dir_override;
  if (const char* dir = std::getenv("TARNWICK_DATA_DIR")) data_dir_override = std::filesystem::path(dir);
  const auto folders = resolve_data_folders(config, data_dir_override);
  // The League client's root certificate is not ours to ship: the user puts
  // the client's PEM next to the program's data, and until then every
  // League-client request fails closed.
  // A file that holds no certificate is reported and left out rather than
  // stopping the program at start.
  if (folders && config.leagueRootCertFile.empty()) {
    const auto pem = folders->data / "riotgames.pem";
    std::error_code ec;
    if (std::filesystem::is_regular_file(pem, ec)) {
      if (auto usable = net::read_ca_file(pem.string()))
        config.leagueRootCertFile = pem.string();
      else
        std::fprintf(stderr, "%s: League-client requests fail until it holds one.\n", usable.error().c_str());
    }
  }
  if (auto selftest = parse_selftest_switch(args)) {
    run_selftest_mode(*selftest, config);
    return 0;
  }

  Runtime runtime;
  auto events = std::make_shared<host::PageEvents>();
  auto shell = std::make_shared<Shell>(runtime, config, events, std::make_shared<platform::GioWebBrowser>());
  shell->set_credentials(platform::libsecret_credential_store());
  shell->set_main_thread(platform::run_on_main);
  AppHandle app(shell);

  // Registered in this order: the single-instance guard, the set-up step,
  // the ddimg scheme, the command channel; then the context (configuration
  // and page) is produced on its own thread. The window and its event
  // handlers come with the desktop shell itself.
  host::DesktopStart start;
  start.identifier = config.identifier;
  start.setup = [folders](const AppHandle& handle) -> Result<std::shared_ptr<AppState>> {
    if (!folders) return fail(folders.error());
    return setup_app(handle, *folders);
  };
  if (folders) start.website_folders = *folders;
  start.images = ddimg_protocol_handler;
  start.commands = invoke_handler;
  start.context = build_app_context(page::program_page());
  const int status = host::run_desktop_app(app, events, std::move(start));

  // The loop has ended: leave at once with its status, without tearing down
  // the runtime or the shell under tasks that may still run.
  std::fflush(nullptr);
  std::_Exit(status);
}
