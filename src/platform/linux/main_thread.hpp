#pragma once
// Carries work to the GTK (main) thread: GTK and WebKit are touched there only.
#include <functional>

namespace tarnwick::platform {

// thread: any. Runs `work` on the main loop's thread: at once when called
// there while it owns the loop, else from the loop soon after.
void run_on_main(std::function<void()> work);

}  // namespace tarnwick::platform
