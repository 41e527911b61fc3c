#pragma once
// Where the League-client side's news goes: the "lcu-status" event to the
// page, and the wish to bring a hidden main window back. Handed in by set-up
// (tests hand in recorders); cheap to copy.
#include <functional>
#include <memory>

#include "channel/event_sink.hpp"

namespace tarnwick {

struct LcuNotifier {
  std::shared_ptr<EventSink> events;        // null: events are dropped
  std::function<void()> bring_back_window;  // empty: there is no window; must return at once
};

}  // namespace tarnwick
