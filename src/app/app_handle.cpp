/*
 * Shell keeps the state, main window, credential store, file dialogs and main-thread poster behind
 * one mutex. Each getter copies its pointer or PostWork under the lock, so the caller can use the
 * copy after the lock is released. AppHandle sends events through the shell's event sink, and
 * lookup_app_state reaches the state through the handle's shell.
 */
#include "app/app_handle.hpp"

#include "app/app_state.hpp"
#include "core/json/json.hpp"

namespace tarnwick {

std::shared_ptr<AppState> Shell::state() const {
  std::lock_guard lock(state_mutex_);
  return state_;
}

// Only the first registration takes effect. A later call returns false and keeps the earlier state
// until release_state clears it.
bool Shell::register_state(std::shared_ptr<AppState> state) {
  std::lock_guard lock(state_mutex_);
  if (state_) return false;
  state_ = std::move(state);
  return true;
}

// The state is swapped out under the lock, but the clients are shut down after the lock is
// released. A second call finds nothing and returns early.
void Shell::release_state() {
  std::shared_ptr<AppState> released;
  {
    std::lock_guard lock(state_mutex_);
    released.swap(state_);
  }
  if (!released) return;
  // Tasks still waiting on a request keep the clients alive past this
  // point; their transfer threads must not outlive the runtime they post to.
  if (released->http) released->http->shutdown();
  if (released->lcu) released->lcu->http().shutdown();
}

void AppHandle::emit(std::string_view name, const boost::json::value& payload) const {
  emit_json(name, json::write(payload));
}

// An event is dropped when the shell has no event sink set.
void AppHandle::emit_json(std::string_view name, std::string payload_json) const {
  if (shell_->events) shell_->events->emit(name, std::move(payload_json));
}

std::shared_ptr<platform::MainWindowControl> Shell::main_window() const {
  std::lock_guard lock(state_mutex_);
  return main_window_;
}

void Shell::set_main_window(std::shared_ptr<platform::MainWindowControl> window) {
  std::lock_guard lock(state_mutex_);
  main_window_ = std::move(window);
}

std::shared_ptr<platform::CredentialStore> Shell::credentials() const {
  std::lock_guard lock(state_mutex_);
  return credentials_;
}

void Shell::set_credentials(std::shared_ptr<platform::CredentialStore> store) {
  std::lock_guard lock(state_mutex_);
  credentials_ = std::move(store);
}

std::shared_ptr<platform::FileDialogs> Shell::file_dialogs() const {
  std::lock_guard lock(state_mutex_);
  return file_dialogs_;
}

void Shell::set_file_dialogs(std::shared_ptr<platform::FileDialogs> dialogs) {
  std::lock_guard lock(state_mutex_);
  file_dialogs_ = std::move(dialogs);
}

// Returns a copy, so the poster can be called without holding state_mutex_.
PostWork Shell::main_thread() const {
  std::lock_guard lock(state_mutex_);
  return main_thread_;
}

void Shell::set_main_thread(PostWork post) {
  std::lock_guard lock(state_mutex_);
  main_thread_ = std::move(post);
}

std::shared_ptr<AppState> lookup_app_state(const AppHandle& app) { return app.shell().state(); }

}  // namespace tarnwick
