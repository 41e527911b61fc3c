#pragma once
// What a declaration or an awaiting caller of a task needs, without the
// runtime: the Task type and the Runtime's name. Definitions that spawn, run
// blocking work or build a Runtime include runtime/runtime.hpp, which also
// holds the rules every task follows.
#include <boost/asio/awaitable.hpp>

namespace tarnwick {

namespace asio = boost::asio;

template <class T>
using Task = asio::awaitable<T>;

class Runtime;

}  // namespace tarnwick
