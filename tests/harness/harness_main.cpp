// tarnwick-harness --data-dir DIR [--config FILE]
//
// The browser tests' stand-in for the window: the real set-up, AppState and
// dispatcher, with the packed page, the command channel and the images on one
// loopback port. Prints the base address and the invoke key, one per line,
// then serves until SIGINT or SIGTERM. Every outside address starts dead (a
// loopback port that refuses) and the League install folder empty under the
// data folder; FILE is a JSON object pointing some of them at fake peers
// (serverUrl, dataDragonBase, ...).
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/app_config.hpp"
#include "app/dispatcher.hpp"
#include "app/setup.hpp"
#include "app/commands/static_commands.hpp"
#include "fs/files.hpp"
#include "harness/harness_server.hpp"
#include "harness/link_follower.hpp"
#include "core/json/json.hpp"
#include "page/bridge.hpp"
#include "page/program_page.hpp"
#include "runtime/runtime.hpp"
#include "support/hermetic_config.hpp"

using namespace tarnwick;

namespace {

// The harness opens no browser: a link the page asks for is only noted,
// except the sign-in start page, which is visited as a browser would (on
// 127.0.0.1 only), so the browser tests can sign in against a fake service.
class NotingBrowser final : public platform::WebBrowser {
 public:
  Result<void> open(const std::string& uri) override {
    std::cerr << "open_web_link " << uri << std::endl;
    if (uri.find("/auth/discord/start?") != std::string::npos) follower_.follow(uri);
    return {};
  }

 private:
  harness::LinkFollower follower_;
};

[[noreturn]] void usage_error(const std::string& why) {
  std::cerr << "tarnwick-harness: " << why << "\nusage: tarnwick-harness --data-dir DIR [--config FILE]\n";
  std::exit(2);
}

Config read_config(const std::string& file, Config base) {
  auto text = fs::read_file(file);
  if (!text) usage_error(file + ": " + text.error());
  auto value = json::read_strict(*text);
  if (!value || !value->is_object()) usage_error(file + ": not a JSON object");
  auto config = apply_config_overrides(std::move(base), value->as_object());
  if (!config) usage_error(file + ": " + config.error());
  return *config;
}

// No peer of the product's and none of this user's League installs: a test
// that needs one points the configuration at its fake.
Config hermetic_defaults(const std::filesystem::path& data) {
  Config config = testing::hermetic_config();
  const auto league = data / "league";
  std::error_code ec;
  std::filesystem::create_directories(league, ec);
  config.leagueInstallDir = league.string();
  return config;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data_dir, config_file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--data-dir" || arg == "--config") && i + 1 < argc) {
      (arg == "--data-dir" ? data_dir : config_file) = argv[++i];
    } else {
      usage_error("unexpected argument " + arg);
    }
  }
  if (data_dir.empty()) usage_error("--data-dir is required");
  const std::filesystem::path data(data_dir);
  Config config = hermetic_defaults(data);
  if (!config_file.empty()) config = read_config(config_file, std::move(config));

  Runtime runtime;
  boost::asio::io_context main_loop;  // this thread, as the window's GTK thread
  auto events = std::make_shared<harness::EventStream>();
  auto shell = std::make_shared<Shell>(runtime, config, events, std::make_shared<NotingBrowser>());
  auto dialogs = std::make_shared<harness::ScriptedFileDialogs>();
  shell->set_file_dialogs(dialogs);
  AppHandle app(shell);
  shell->set_main_thread([executor = main_loop.get_executor()](std::function<void()> work) {
    boost::asio::post(executor, std::move(work));
  });
  if (auto state = setup_app(app, DataFolders{data, data / "cache"}); !state) {
    std::cerr << "Failed to setup app: " << state.error() << std::endl;
    return 1;
  }

  auto work = boost::asio::make_work_guard(main_loop);
  const std::string key = page::new_invoke_key();
  harness::HarnessServer server({app, &page::program_page(), std::string(app_config().csp), key,
                                 main_loop.get_executor(), events, invoke_handler, ddimg_protocol_handler, dialogs});
  std::cout << "http://127.0.0.1:" << server.port() << "\n" << key << std::endl;

  boost::asio::signal_set signals(main_loop, SIGINT, SIGTERM);
  signals.async_wait([&](const boost::system::error_code&, int) { main_loop.stop(); });
  main_loop.run();
  std::fflush(nullptr);
  std::_Exit(0);
}
