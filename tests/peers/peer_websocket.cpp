/*
 * Keeps one WebSocket's state under a single mutex shared by test threads and the connection task:
 * the test queues messages or a close, the task takes the outbox whole and reports received
 * messages and the end, which wake waiters through the condition variable. The waker is copied out
 * under the lock and called after it is released, so it never runs with the mutex held.
 */
#include "peers/peer_websocket.hpp"

namespace tarnwick::test {

void PeerWebSocket::send(std::string text) {
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    // Once closed, further sends are dropped without notice.
    if (closed_) return;
    outgoing_.messages.push_back(std::move(text));
    wake = wake_;
  }
  if (wake) wake();
}

void PeerWebSocket::close() {
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    outgoing_.close = true;
    wake = wake_;
  }
  if (wake) wake();
}

std::vector<std::string> PeerWebSocket::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

bool PeerWebSocket::wait_for_messages(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

bool PeerWebSocket::wait_closed(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return closed_; });
}

void PeerWebSocket::set_waker(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

PeerWebSocket::Outbox PeerWebSocket::take_outgoing() {
  std::lock_guard lock(mutex_);
  return std::exchange(outgoing_, Outbox{});
}

void PeerWebSocket::on_message(std::string text) {
  {
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(text));
  }
  changed_.notify_all();
}

void PeerWebSocket::on_closed() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    // Clearing the waker stops any later send or close from posting to the finished connection.
    wake_ = nullptr;
  }
  changed_.notify_all();
}

}  // namespace tarnwick::test
