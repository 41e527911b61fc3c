#pragma once
// The monotonic clock and the timer that the request cache and the
// rate-limit waits read. Handed in, so tests drive time without sleeping.
#include <chrono>
#include <memory>

#include "runtime/task.hpp"

namespace tarnwick {

class Clock {
 public:
  using duration = std::chrono::steady_clock::duration;
  using time_point = std::chrono::steady_clock::time_point;

  virtual ~Clock() = default;
  virtual time_point now() const = 0;
  // thread: runtime. Waits `wait` on the awaiting task's executor; dropping
  // the task cancels the wait.
  virtual Task<void> sleep(duration wait) = 0;
};

// std::chrono::steady_clock and an Asio steady timer.
std::shared_ptr<Clock> steady_clock_source();

}  // namespace tarnwick
