#pragma once
// One authenticated session on the League client's event WebSocket: connect
// (with retries), subscribe to the three topics, publish the connection so
// REST requests reach the client, replay the client's current state, then
// follow its events until the socket ends.
#include <functional>
#include <memory>

#include "lcu/lcu_notifier.hpp"
#include "lcu/lcu_link.hpp"
#include "lcu/lcu_timing.hpp"
#include "lcu/lockfile.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

// Called once per session when it has gone live; must return at once.
using LcuOnConnect = std::function<void()>;

// thread: the supervisor's strand. Returns when the session is over for any
// reason; the caller withdraws the connection and resets the live state.
Task<void> lcu_event_session(LcuConnection connection, LcuNotifier notify, std::shared_ptr<LcuLink> link,
                             LcuOnConnect on_connect, LcuTiming timing);

}  // namespace tarnwick
