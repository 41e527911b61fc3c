#include "auth/wake_all_signal.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>

#include <atomic>
#include <list>
#include <mutex>

namespace tarnwick {

namespace {

// One wait: a timer that never expires on its own; a firing cancels it.
struct Waiter {
  explicit Waiter(const asio::any_io_executor& executor) : timer(executor, asio::steady_timer::time_point::max()) {}
  asio::steady_timer timer;
  std::atomic<bool> fired{false};
};

}  // namespace

struct WakeAllSignal::Core {
  std::mutex mutex;
  std::list<std::shared_ptr<Waiter>> waiters;
};

namespace {

// Takes the waiter off the list however the wait ends (a cancelled wait may
// end by an exception before it ever suspends).
struct Registration {
  Registration(std::shared_ptr<WakeAllSignal::Core> core, std::shared_ptr<Waiter> waiter)
      : core(std::move(core)), waiter(std::move(waiter)) {
    std::lock_guard lock(this->core->mutex);
    this->core->waiters.push_back(this->waiter);
  }
  ~Registration() {
    std::lock_guard lock(core->mutex);
    core->waiters.remove(waiter);
  }
  std::shared_ptr<WakeAllSignal::Core> core;
  std::shared_ptr<Waiter> waiter;
};

}  // namespace

WakeAllSignal::WakeAllSignal() : core_(std::make_shared<Core>()) {}

Task<bool> WakeAllSignal::wait() {
  auto executor = co_await asio::this_coro::executor;
  auto waiter = std::make_shared<Waiter>(executor);
  Registration registration(core_, waiter);
  co_await waiter->timer.async_wait(asio::as_tuple(asio::use_awaitable));
  co_return waiter->fired.load();
}

void WakeAllSignal::fire() {
  // Posted under the lock, which every wait takes as it ends: what this
  // thread does with a waiter's executor is then ordered before the wait
  // lets that executor go. (Asio counts an executor's references with
  // fences, which ThreadSanitizer cannot see.)
  std::lock_guard lock(core_->mutex);
  for (auto& waiter : core_->waiters) {
    waiter->fired = true;
    // The timer is touched only on the waiter's own strand.
    asio::post(waiter->timer.get_executor(), [waiter] { waiter->timer.cancel(); });
  }
  core_->waiters.clear();
}

std::size_t WakeAllSignal::waiting() const {
  std::lock_guard lock(core_->mutex);
  return core_->waiters.size();
}

}  // namespace tarnwick
