#pragma once
// The application handle: what every command and task gets from the host
// (the window, the browser harness or a test): the runtime, the
// configuration, the event channel to the page, the platform services and the
// registry that holds the one AppState. Cheap to copy.
#include <boost/json/value.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "app/config.hpp"
#include "channel/event_sink.hpp"
#include "platform/credential_store.hpp"
#include "platform/file_dialogs.hpp"
#include "platform/main_window.hpp"
#include "platform/web_browser.hpp"
#include "runtime/post_and_wait.hpp"
#include "runtime/task.hpp"

namespace tarnwick {

struct AppState;

struct Shell {
  Shell(Runtime& runtime, Config config, std::shared_ptr<EventSink> events,
        std::shared_ptr<platform::WebBrowser> browser)
      : runtime(runtime), config(std::move(config)), events(std::move(events)), browser(std::move(browser)) {}

  Runtime& runtime;
  const Config config;
  const std::shared_ptr<EventSink> events;
  const std::shared_ptr<platform::WebBrowser> browser;

  // The state registry: set once by set-up, never replaced.
  std::shared_ptr<AppState> state() const;
  // False (and the registered one stays) when a state is already registered.
  bool register_state(std::shared_ptr<AppState> state);
  // The state holds a handle back to this shell; hosts that end before the
  // process does (tests, the harness) drop it here to break that cycle, with
  // the runtime stopped but not yet destroyed. Ends the HTTP clients'
  // transfer threads.
  void release_state();

  // The main window's controls, set by the desktop shell once the window
  // exists; null until then and wherever there is no window.
  std::shared_ptr<platform::MainWindowControl> main_window() const;
  void set_main_window(std::shared_ptr<platform::MainWindowControl> window);

  // The keyring that keeps the signed-in session across runs, set by the
  // host before set-up; null where the host has none (set-up then keeps the
  // session for the run only).
  std::shared_ptr<platform::CredentialStore> credentials() const;
  void set_credentials(std::shared_ptr<platform::CredentialStore> store);

  // The open and save dialogs, set by the host; null where there are none
  // (the settings commands then say so).
  std::shared_ptr<platform::FileDialogs> file_dialogs() const;
  void set_file_dialogs(std::shared_ptr<platform::FileDialogs> dialogs);
  // Carries work to the thread that runs the host's loop and answers the
  // commands the dispatcher answers at once; set by the host before set-up.
  // Null where the host has no such loop.
  PostWork main_thread() const;
  void set_main_thread(PostWork post);

 private:
  mutable std::mutex state_mutex_;
  std::shared_ptr<AppState> state_;
  std::shared_ptr<platform::MainWindowControl> main_window_;
  std::shared_ptr<platform::CredentialStore> credentials_;
  std::shared_ptr<platform::FileDialogs> file_dialogs_;
  PostWork main_thread_;
};

class AppHandle {
 public:
  explicit AppHandle(std::shared_ptr<Shell> shell) : shell_(std::move(shell)) {}

  Shell& shell() const { return *shell_; }
  Runtime& runtime() const { return shell_->runtime; }
  const Config& config() const { return shell_->config; }

  // A failed or impossible delivery is dropped: events are advisory.
  void emit(std::string_view name, const boost::json::value& payload) const;
  void emit_json(std::string_view name, std::string payload_json) const;

 private:
  std::shared_ptr<Shell> shell_;
};

// Every handler's way to the AppState; null before set-up has registered it.
std::shared_ptr<AppState> lookup_app_state(const AppHandle& app);

}  // namespace tarnwick
