/*
 * Turns a job's progress record into compact JSON, either as text or as the job's named event.
 */
#include "performance/job_progress.hpp"

#include "core/json/describe.hpp"

namespace tarnwick {

std::string serialize_job_progress(const JobProgress& progress) { return json::write_record(progress); }

void JobState::emit(const JobProgress& progress) const {
  emit_event(events_.get(), event_name_, json::to_value(progress));
}

}  // namespace tarnwick
