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
#include "app/settings.hpp"
#include "net/http_client.hpp"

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
  Guarded<std::optional<std::chrono::steady_clock::time_point>> last_client_import;
};

}  // namespace tarnwick
