#pragma once
// The harness's event channel: every emitted event goes to each open
// server-sent-event stream (GET /__events on ipc.localhost) as one message
// `data: {"name": NAME, "payload": PAYLOAD}`. Events emitted while no stream
// is open are dropped, as a page that is not listening would miss them.
#include <boost/asio/any_io_executor.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/app_handle.hpp"

namespace tarnwick::harness {

// One open stream. Messages are queued under its lock; `wake` runs on the
// stream's own executor to let its writer know.
class EventSubscriber {
 public:
  explicit EventSubscriber(std::function<void()> wake) : wake_(std::move(wake)) {}
  void push(std::string message);
  std::deque<std::string> take();

 private:
  std::mutex mutex_;
  std::deque<std::string> queue_;
  std::function<void()> wake_;
};

class EventStream final : public EventSink {
 public:
  // thread: any
  void emit(std::string_view name, std::string payload_json) override;
  void subscribe(const std::shared_ptr<EventSubscriber>& subscriber);

 private:
  std::mutex mutex_;
  std::vector<std::weak_ptr<EventSubscriber>> subscribers_;
};

// The text of one message, blank line included.
std::string event_message(std::string_view name, std::string_view payload_json);

}  // namespace tarnwick::harness
