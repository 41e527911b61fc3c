#pragma once
#include "app/command.hpp"

namespace tarnwick {

// thread: main. At once: empties the request cache's memory map (the disk
// copies stay) and forgets when the League client's history was last
// imported, so the page's refresh fetches afresh. Answers null.
Reply clear_cache(const CommandCall& call);

}  // namespace tarnwick
