#pragma once
// The one application state, built by set-up and shared by every command and
// background task for the life of the process. Each mutable part has its own
// lock, held for a copy or an update only, never across I/O or an await.
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "app/app_handle.hpp"
#include "app/release.hpp"
#include "app/self_replace.hpp"
#include "app/settings.hpp"
#include "auth/wake_all_signal.hpp"
#include "cache/cache.hpp"
#include "ddragon/static_data_store.hpp"
#include "imports/client_imports.hpp"
#include "lcu/lcu_link.hpp"
#include "net/http_client.hpp"
#include "platform/credential_store.hpp"
#include "server/server_session.hpp"

namespace tarnwick {

template <class T>
class Guarded {
 public:
  explicit Guarded(T value = T{}) : value_(std::move(value)) {}
  T copy() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  // Runs `f` on the value under the lock; keep `f` short.
  template <class F>
  auto with(F&& f) {
    std::lock_guard lock(mutex_);
    return f(value_);
  }
  template <class F>
  auto with(F&& f) const {
    std::lock_guard lock(mutex_);
    return f(value_);
  }

 private:
  mutable std::mutex mutex_;
  T value_;
};

// Set-up fills the plain fields before it registers the state; after that
// only the contents behind the locks (and inside the shared objects) change.
struct AppState {
  explicit AppState(AppHandle app) : app(std::move(app)) {}

  AppHandle app;  // the process-wide handle through which status events reach the page
  std::filesystem::path settings_path;
  std::filesystem::path client_games_dir;
  std::filesystem::path cache_dir;
  std::shared_ptr<net::HttpClient> http;
  Guarded<Settings> settings;
  // Held by the settings writers (set_server, set_identity, refresh_identity)
  // from their copy to their replace, so one writer cannot undo another's change.
  std::mutex settings_writer;
  std::shared_ptr<ServerSession> server;  // base URL and bearer token of the service
  std::shared_ptr<Cache> cache;           // memory map and disk copies of service answers
  Guarded<std::optional<Release>> pending_release;  // the newer release found at start
  Guarded<UpdateTarget> update_target;              // where an update goes; tests redirect it
  std::shared_ptr<LcuLink> lcu;  // the League client: its HTTP client, connection and live state
  std::shared_ptr<StaticDataStore> static_data;  // the game's static data and the image cache folder
  Guarded<std::optional<std::chrono::steady_clock::time_point>> last_client_import;
  // The stored sign-in session's keyring (the host's, else one for this run).
  std::shared_ptr<platform::CredentialStore> credentials;
  WakeAllSignal sign_in_cancel;  // fired by cancel_sign_in; wakes every sign-in waiting for its callback
  std::shared_ptr<ClientImports> imports;  // rune pages, Swiftplay slots, item sets, presets
};

}  // namespace tarnwick
