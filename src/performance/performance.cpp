/*
 * Implements Performance's out-of-line members: the record's JSON text, a clock that uses an
 * injected epoch_ms port before the system clock, and sending the record as perf-update.
 */
#include "performance/performance.hpp"

#include <chrono>

#include "core/json/describe.hpp"

namespace tarnwick {

std::string serialize_performance_state(const PerformanceState& state) { return json::write_record(state); }

std::int64_t Performance::epoch_ms() const {
  if (ports_.epoch_ms) return ports_.epoch_ms();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void Performance::emit(const PerformanceState& state) const {
  emit_event(ports_.events.get(), page_event::perf_update.name, json::to_value(state));
}

}  // namespace tarnwick
