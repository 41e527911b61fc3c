#pragma once
// The application context the desktop shell is built from: the compiled
// configuration and the embedded page. It is produced on a thread of its own
// with an 8 MiB stack while the main thread waits.
#include "app/app_config.hpp"
#include "page/asset_table.hpp"

namespace tarnwick {

struct AppContext {
  const AppConfig* config;
  const page::AssetTable* assets;
};

// thread: main, once. A thread that cannot be created is a fatal error; a
// context that cannot be made (a page without "/index.html", a policy without
// default-src) ends the process with status 101.
AppContext build_app_context(const page::AssetTable& assets);

}  // namespace tarnwick
