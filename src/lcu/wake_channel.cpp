#include "lcu/wake_channel.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/post.hpp>

namespace tarnwick {

std::shared_ptr<WakeChannel> WakeChannel::create(boost::asio::any_io_executor strand) {
  return std::make_shared<WakeChannel>(std::move(strand));
}

void WakeChannel::send() {
  {
    std::lock_guard lock(mutex_);
    ++queued_;
  }
  // The timer belongs to the strand: cancel it there. A receiver that is not
  // waiting yet finds the message when it looks.
  boost::asio::post(strand_, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->timer_.cancel();
  });
}

bool WakeChannel::has_message() const {
  std::lock_guard lock(mutex_);
  return queued_ > 0;
}

void WakeChannel::set_waiting(Waiting waiting) {
  std::lock_guard lock(mutex_);
  waiting_ = waiting;
}

WakeChannel::Waiting WakeChannel::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

Task<bool> WakeChannel::wait(std::chrono::milliseconds limit) {
  if (has_message()) co_return true;
  // Nothing suspends between the look above and the wait below, so a
  // cancel posted to the strand in between still finds the wait.
  timer_.expires_after(limit);
  set_waiting(Waiting::WithLimit);
  co_await timer_.async_wait(boost::asio::as_tuple(boost::asio::use_awaitable));
  set_waiting(Waiting::No);
  co_return has_message();
}

Task<void> WakeChannel::wait() {
  while (!has_message()) {
    timer_.expires_at(boost::asio::steady_timer::time_point::max());
    set_waiting(Waiting::Forever);
    co_await timer_.async_wait(boost::asio::as_tuple(boost::asio::use_awaitable));
    set_waiting(Waiting::No);
  }
}

void WakeChannel::drain() {
  std::lock_guard lock(mutex_);
  queued_ = 0;
}

}  // namespace tarnwick
