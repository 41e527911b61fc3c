#include "runtime/runtime.hpp"
#include "runtime/task_latch.hpp"

#include <boost/asio/this_coro.hpp>

namespace tarnwick {

void TaskLatch::count_down() {
  auto self = shared_from_this();  // the resumed waiter may let go of the latch at once
  std::unique_lock lock(mutex_);
  if (remaining_ == 0 || --remaining_ > 0 || !waiter_) return;
  auto waiter = take_waiter();
  lock.unlock();
  resume(std::move(waiter));
}

Task<void> TaskLatch::wait() {
  auto executor = co_await asio::this_coro::executor;
  // Named, not a temporary inside the co_await: see the g++ 12 note in runtime.hpp.
  // Once the waiter is resumed this lambda may be gone with the waiting frame:
  // nothing of it is touched after that.
  auto enqueue = [self = shared_from_this(), executor](auto handler) {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): keeps the latch once resuming frees `self`
    auto latch = self;
    std::unique_lock lock(latch->mutex_);
    latch->waiter_.emplace(std::move(handler));
    latch->waiter_executor_ = executor;
    if (latch->remaining_ > 0) return;
    auto waiter = latch->take_waiter();
    lock.unlock();
    resume(std::move(waiter));
  };
  co_await asio::async_initiate<decltype(asio::use_awaitable), void()>(std::move(enqueue), asio::use_awaitable);
}

TaskLatch::Waiter TaskLatch::take_waiter() {
  // Move-constructed: Boost 1.81's any_completion_handler move assignment
  // wraps the handler in itself without end.
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): taken only once a waiter is there
  Waiter waiter{waiter_executor_, std::move(*waiter_)};
  waiter_.reset();
  return waiter;
}

void TaskLatch::resume(Waiter waiter) {
  // Posted, never run here: the counter may be inside another task that must
  // not run the waiter's code on its own stack.
  asio::post(waiter.executor, [resume = std::move(waiter.resume)]() mutable { std::move(resume)(); });
}

}  // namespace tarnwick
