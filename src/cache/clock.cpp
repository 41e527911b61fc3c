/*
 * Provides the real clock: now() reads std::chrono::steady_clock, and sleep() waits on an Asio
 * steady timer bound to the awaiting task's executor.
 */
#include "cache/clock.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>

namespace tarnwick {

namespace {

class SteadyClock final : public Clock {
 public:
  time_point now() const override { return std::chrono::steady_clock::now(); }
  Task<void> sleep(duration wait) override {
    asio::steady_timer timer(co_await asio::this_coro::executor, wait);
    co_await timer.async_wait(asio::use_awaitable);
  }
};

}  // namespace

std::shared_ptr<Clock> steady_clock_source() {
  // One instance is created on the first call and shared by every caller.
  static const auto clock = std::make_shared<SteadyClock>();
  return clock;
}

}  // namespace tarnwick
