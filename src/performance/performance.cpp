#include "performance/performance.hpp"

#include "json/describe.hpp"

namespace tarnwick {

std::string serialize_performance_state(const PerformanceState& state) { return json::write_record(state); }

void Performance::emit(const PerformanceState& state) const {
  emit_event(ports_.events.get(), "perf-update", json::to_value(state));
}

}  // namespace tarnwick
