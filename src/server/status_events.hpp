#pragma once
// The three service-status events. Any request may raise them; the page
// learns from them that the service went offline or came back, that the
// session was rejected, or that the account is not (or no longer) approved.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include <boost/describe/class.hpp>

#include "channel/event_sink.hpp"

namespace tarnwick {

// The "server-status" payload.
struct ServerStatus {
  bool offline = false;
};
BOOST_DESCRIBE_STRUCT(ServerStatus, (), (offline))

class StatusEvents {
 public:
  // Set once by set-up; until then the events send nothing (and nothing is
  // queued for later). A second attach keeps the first sink.
  void attach(std::shared_ptr<EventSink> sink);

  // Sends "server-status" {"offline": value} only when the value differs
  // from the last one passed in (initially online). The value is recorded
  // even while no handle is attached.
  void server_status(bool offline);
  // "auth-required" with a null payload.
  void auth_required();
  // "account-status" with the status text as a JSON string.
  void account_status(std::string_view status);

 private:
  std::shared_ptr<EventSink> sink() const;

  std::atomic<bool> offline_{false};
  mutable std::mutex mutex_;
  std::shared_ptr<EventSink> sink_;
};

}  // namespace tarnwick
