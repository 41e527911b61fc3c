#pragma once
// The way events reach the page. Services take an EventSink from set-up,
// never the application itself.

#include <string>
#include <string_view>

namespace boost::json {
class value;
}

namespace tarnwick {

// Delivers one event to the page. Any thread may call it; implementations
// hand the event to the page's own thread. A failed or impossible delivery
// is dropped: events are advisory.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(std::string_view name, std::string payload_json) = 0;
};

// Writes `payload` once and hands it to `sink`; a null sink drops the event.
void emit_event(EventSink* sink, std::string_view name, const boost::json::value& payload);

}  // namespace tarnwick
