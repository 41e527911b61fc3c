#pragma once
// A wake-all notification without payload: `cancel_sign_in` fires it, and
// every sign-in waiting on it at that moment wakes. It stores nothing, so a
// firing while nobody waits has no effect on a later wait.
#include <cstddef>
#include <memory>

#include "runtime/task.hpp"

namespace tarnwick {

class WakeAllSignal {
 public:
  WakeAllSignal();

  // thread: runtime. The caller is a waiter from this call on. True when a
  // firing woke it; false when the wait was cancelled (the waiter is then
  // gone). Run it on a strand together with whatever it races against.
  Task<bool> wait();

  // thread: any; never blocks for long. Wakes every current waiter.
  void fire();

  // How many wait right now (for tests that must fire only once a wait began).
  std::size_t waiting() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tarnwick
