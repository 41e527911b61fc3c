#pragma once
// What the kernel knows about a listening socket of this machine, for tests
// that must know a listener has taken a connection (no sleep can say so).
#include <optional>

namespace tarnwick::testing {

// Connections waiting in the accept queue of the socket listening on
// 127.0.0.1:`port`; nullopt when nothing listens there.
std::optional<unsigned> accept_queue_length(unsigned short port);

}  // namespace tarnwick::testing
