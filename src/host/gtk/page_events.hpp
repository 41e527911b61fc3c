#pragma once
// The window's event channel to the page. emit() may be called from any
// thread; delivery always happens on the main thread. Events sent while no
// page is ready (before the first load finishes, or during a reload) are
// queued, up to a bound, and delivered in order once the page has loaded.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/app_handle.hpp"

namespace tarnwick::host {

class PageEvents final : public EventSink, public std::enable_shared_from_this<PageEvents> {
 public:
  using Deliver = std::function<void(const std::string& name, const std::string& payload)>;

  static constexpr std::size_t queue_limit = 256;  // the oldest are dropped beyond it

  // thread: any
  void emit(std::string_view name, std::string payload_json) override;

  // thread: main. Where events go once the page is ready; an empty function
  // detaches (events queue again).
  void attach(Deliver deliver);
  // thread: main. The page finished loading (true) or started a new load.
  void set_ready(bool ready);

 private:
  void deliver_or_queue(std::string name, std::string payload);  // thread: main
  void flush();                                                  // thread: main

  // main-thread state
  Deliver deliver_;
  bool ready_ = false;
  std::deque<std::pair<std::string, std::string>> queue_;
};

}  // namespace tarnwick::host
