/*
 * Passes page events to the page in order, on the main thread. emit() hops to the main thread
 * while holding a shared reference to the queue. Events wait in the queue until the page is ready
 * and a deliverer is attached, and both attach() and set_ready() flush whatever is waiting.
 */
#include "host/gtk/page_events.hpp"

#include "platform/linux/main_thread.hpp"

namespace tarnwick::host {

void PageEvents::emit(std::string_view name, std::string payload_json) {
  platform::run_on_main([self = shared_from_this(), name = std::string(name), payload = std::move(payload_json)]() mutable {
    self->deliver_or_queue(std::move(name), std::move(payload));
  });
}

void PageEvents::attach(Deliver deliver) {
  deliver_ = std::move(deliver);
  flush();
}

void PageEvents::set_ready(bool ready) {
  ready_ = ready;
  flush();
}

void PageEvents::deliver_or_queue(std::string name, std::string payload) {
  // Direct delivery happens only when the queue is empty, so a new event never overtakes older
  // queued ones.
  if (ready_ && deliver_ && queue_.empty()) {
    deliver_(name, payload);
    return;
  }
  // At the limit the oldest event is dropped; e.g. the 257th queued event pushes out the first.
  if (queue_.size() == queue_limit) queue_.pop_front();
  queue_.emplace_back(std::move(name), std::move(payload));
  // If the page is ready but older events were still queued, this delivers them all, the new one
  // last.
  flush();
}

void PageEvents::flush() {
  while (ready_ && deliver_ && !queue_.empty()) {
    auto [name, payload] = std::move(queue_.front());
    queue_.pop_front();
    deliver_(name, payload);
  }
}

}  // namespace tarnwick::host
