/*
 * Sends three page events through a sink that set-up attaches once. Each send reads the sink under
 * the mutex and passes its raw pointer to emit_event. Server status is deduplicated through the
 * atomic flag.
 */
#include "server/status_events.hpp"

#include <boost/json/value.hpp>

#include "channel/event_table.hpp"
#include "core/json/describe.hpp"

namespace tarnwick {

void StatusEvents::attach(std::shared_ptr<EventSink> sink) {
  std::lock_guard lock(mutex_);
  // A null sink leaves sink_ empty, so a later attach can still set one.
  if (!sink_) sink_ = std::move(sink);
}

std::shared_ptr<EventSink> StatusEvents::sink() const {
  std::lock_guard lock(mutex_);
  return sink_;
}

void StatusEvents::server_status(bool offline) {
  // One atomic swap: concurrent requests send each change at most once.
  if (offline_.exchange(offline) == offline) return;
  emit_event(sink().get(), page_event::server_status.name, json::to_value(ServerStatus{offline}));
}

void StatusEvents::auth_required() {
  emit_event(sink().get(), page_event::auth_required.name, nullptr);
}

void StatusEvents::account_status(std::string_view status) {
  emit_event(sink().get(), page_event::account_status.name, boost::json::string(status));
}

}  // namespace tarnwick
