#include "server/status_events.hpp"

#include <boost/json/value.hpp>

namespace tarnwick {

void StatusEvents::attach(const AppHandle& app) {
  std::lock_guard lock(mutex_);
  if (!app_) app_ = app;
}

std::optional<AppHandle> StatusEvents::handle() const {
  std::lock_guard lock(mutex_);
  return app_;
}

void StatusEvents::server_status(bool offline) {
  // One atomic swap: concurrent requests send each change at most once.
  if (offline_.exchange(offline) == offline) return;
  if (auto app = handle()) app->emit("server-status", boost::json::object{{"offline", offline}});
}

void StatusEvents::auth_required() {
  if (auto app = handle()) app->emit("auth-required", nullptr);
}

void StatusEvents::account_status(std::string_view status) {
  if (auto app = handle()) app->emit("account-status", boost::json::string(status));
}

}  // namespace tarnwick
