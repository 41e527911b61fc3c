#pragma once
// Follows a link the way a browser would: GET it and, while the answer is a
// redirect to 127.0.0.1, GET the new location; the last page is kept. Each
// link is visited on a thread of its own, so the caller (the program's
// browser launcher) returns at once. Plain HTTP on 127.0.0.1 only.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarnwick::harness {

struct Visit {
  std::vector<std::string> urls;  // the link and every location it led to
  unsigned status = 0;            // of the last page; 0 when it could not be reached
  std::string body;
};

// One synchronous visit (redirects followed, at most five).
Visit visit_link(const std::string& link);

class LinkFollower {
 public:
  LinkFollower() = default;
  ~LinkFollower();  // waits for the visits under way
  LinkFollower(const LinkFollower&) = delete;
  LinkFollower& operator=(const LinkFollower&) = delete;

  void follow(std::string link);
  std::vector<Visit> visits() const;
  // Waits until `count` visits have ended; false on time-out.
  bool wait_for_visits(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Visit> visits_;
  std::vector<std::thread> threads_;
};

}  // namespace tarnwick::harness
