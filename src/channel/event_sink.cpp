/*
 * Writes an event's payload as JSON text once and passes it to the sink, if there is one.
 */
#include "channel/event_sink.hpp"

#include "core/json/json.hpp"

namespace tarnwick {

void emit_event(EventSink* sink, std::string_view name, const boost::json::value& payload) {
  if (sink) sink->emit(name, json::write(payload));
}

}  // namespace tarnwick
