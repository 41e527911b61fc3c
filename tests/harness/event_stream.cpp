/*
 * Fans each emitted event out to every live subscriber as one server-sent-event message. emit
 * builds the message once, collects the live subscribers under the stream's lock and pushes to
 * them after releasing it. push queues under the subscriber's own lock and then wakes its writer,
 * which drains the whole queue with take().
 */
#include "harness/event_stream.hpp"

#include <algorithm>

#include "core/json/json.hpp"

namespace tarnwick::harness {

void EventSubscriber::push(std::string message) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(message));
  }
  // wake_ runs after the lock is released, so a writer woken at once can take() without waiting on
  // it.
  wake_();
}

std::deque<std::string> EventSubscriber::take() {
  std::lock_guard lock(mutex_);
  return std::exchange(queue_, {});
}

std::string event_message(std::string_view name, std::string_view payload_json) {
  std::string message = "data: {\"name\":";
  json::write_string(message, name);
  message += ",\"payload\":";
  // Line breaks would end the message early; in valid JSON they are only
  // ever white space between tokens, so a space stands in for them.
  const std::size_t at = message.size();
  // An empty payload is sent as null.
  message += payload_json.empty() ? "null" : payload_json;
  std::replace_if(message.begin() + static_cast<std::ptrdiff_t>(at), message.end(),
                  [](char c) { return c == '\n' || c == '\r'; }, ' ');
  message += "}\n\n";
  return message;
}

void EventStream::emit(std::string_view name, std::string payload_json) {
  const std::string message = event_message(name, payload_json);
  std::vector<std::shared_ptr<EventSubscriber>> live;
  {
    std::lock_guard lock(mutex_);
    // Subscribers already destroyed are pruned on every emit.
    std::erase_if(subscribers_, [](const auto& s) { return s.expired(); });
    for (const auto& s : subscribers_) {
      if (auto subscriber = s.lock()) live.push_back(std::move(subscriber));
    }
  }
  for (const auto& subscriber : live) subscriber->push(message);
}

void EventStream::subscribe(const std::shared_ptr<EventSubscriber>& subscriber) {
  std::lock_guard lock(mutex_);
  subscribers_.push_back(subscriber);
}

}  // namespace tarnwick::harness
