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
#include "lcu/wake_channel.hpp"
#include "runtime/task.hpp"

namespace tarnwick {

// Called once per session when it has gone live; must return at once.
using LcuOnConnect = std::function<void()>;

// thread: the supervisor's strand, which is `lockfile_changed`'s. Returns
// when the session is over for any reason; the caller withdraws the
// connection and resets the live state. A message on `lockfile_changed`
// (may be null) during the pause after a failed connect attempt ends the
// session at once, unconnected: the credentials being tried are stale.
Task<void> lcu_event_session(LcuConnection connection, LcuNotifier notify, std::shared_ptr<LcuLink> link,
                             LcuOnConnect on_connect, LcuTiming timing,
                             std::shared_ptr<WakeChannel> lockfile_changed = nullptr);

}  // namespace tarnwick
