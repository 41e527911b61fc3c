#pragma once
// The wake-up channel between the install-folder watcher (any thread) and
// the supervisor (one strand): messages carry no data, only "the lockfile
// may have changed". Unbounded: a count of queued messages.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>

#include "runtime/task.hpp"

namespace tarnwick {

class WakeChannel : public std::enable_shared_from_this<WakeChannel> {
 public:
  // `strand`: the executor the receiver runs on; it must be a strand (or one
  // thread) so the wake-up and the wait cannot run at once.
  static std::shared_ptr<WakeChannel> create(boost::asio::any_io_executor strand);

  const boost::asio::any_io_executor& strand() const { return strand_; }

  // thread: any; never blocks.
  void send();

  // thread: the strand. True as soon as a message is queued; false when
  // `limit` passed without one.
  Task<bool> wait(std::chrono::milliseconds limit);

  // thread: the strand. Returns once a message is queued, however long that
  // takes: an idle receiver costs nothing.
  Task<void> wait();

  // Discards every queued message.
  void drain();

  // thread: any. What the receiver does now: not waiting, waiting with a
  // limit, or asleep until a message comes. Lets a test see the supervisor
  // idle instead of guessing how long that takes.
  enum class Waiting { No, WithLimit, Forever };
  Waiting waiting() const;

  explicit WakeChannel(boost::asio::any_io_executor strand) : strand_(std::move(strand)), timer_(strand_) {}

 private:
  bool has_message() const;
  void set_waiting(Waiting waiting);

  boost::asio::any_io_executor strand_;
  boost::asio::steady_timer timer_;
  mutable std::mutex mutex_;
  std::size_t queued_ = 0;
  Waiting waiting_ = Waiting::No;
};

}  // namespace tarnwick
