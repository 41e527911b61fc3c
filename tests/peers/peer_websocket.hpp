#pragma once
// One WebSocket connection accepted by a PeerServer, seen from the test.
// Every member is safe to call from any thread.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "peers/peer_server.hpp"

namespace tarnwick::test {

class PeerWebSocket {
 public:
  explicit PeerWebSocket(RecordedRequest upgrade) : upgrade_(std::move(upgrade)) {}

  const RecordedRequest& upgrade_request() const { return upgrade_; }

  // Queues a text message for the client.
  void send(std::string text);
  // Closes the connection with a normal close frame after queued messages.
  void close();

  std::vector<std::string> received() const;
  bool wait_for_messages(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  bool wait_closed(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  // Used by the server's connection task.
  struct Outbox {
    std::deque<std::string> messages;
    bool close = false;
  };
  void set_waker(std::function<void()> wake);
  Outbox take_outgoing();
  void on_message(std::string text);
  void on_closed();

 private:
  RecordedRequest upgrade_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::function<void()> wake_;
  Outbox outgoing_;
  std::vector<std::string> received_;
  bool closed_ = false;
};

}  // namespace tarnwick::test
