#pragma once
#include <webkit2/webkit2.h>

#include <filesystem>
#include <optional>

#include "app/setup.hpp"
#include "platform/linux/gobject_holder.hpp"
#include "host/gtk/page_host.hpp"

namespace tarnwick::host {

// thread: main. A web context of its own: website data (local storage among
// it) kept under the data folder and its cache under the cache folder, so it
// survives restarts (none given: nothing is kept), and the three schemes
// answered through `host`, which must outlive the context.
platform::GObjectHolder<WebKitWebContext> make_web_context(PageHost& host, const std::optional<DataFolders>& folders);

}  // namespace tarnwick::host
