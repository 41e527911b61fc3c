#pragma once
// A clock that tests move by hand. Its sleep returns at once and moves the
// clock on by the wait, recording it, so rate-limit waits cost no time.
#include <chrono>
#include <mutex>
#include <vector>

#include "cache/clock.hpp"

namespace tarnwick::testing {

class FakeClock final : public Clock {
 public:
  time_point now() const override {
    std::lock_guard lock(mutex_);
    return now_;
  }
  Task<void> sleep(duration wait) override {
    {
      std::lock_guard lock(mutex_);
      sleeps_.push_back(wait);
      now_ += wait;
    }
    co_return;
  }
  void advance(duration by) {
    std::lock_guard lock(mutex_);
    now_ += by;
  }
  std::vector<duration> sleeps() const {
    std::lock_guard lock(mutex_);
    return sleeps_;
  }

 private:
  mutable std::mutex mutex_;
  time_point now_ = time_point{} + std::chrono::hours(1);
  std::vector<duration> sleeps_;
};

}  // namespace tarnwick::testing
