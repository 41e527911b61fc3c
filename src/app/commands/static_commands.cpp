/*
 * Serves the page's static game data: get_static loads it and serialises it on the blocking pool,
 * and the ddimg handler hands each image request to a runtime task.
 */
#include "app/commands/static_commands.hpp"

#include "app/state_parts.hpp"
#include "ddragon/image_resolver.hpp"
#include "ddragon/static_data_json.hpp"
#include "ddragon/static_data_loader.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

Task<Reply> get_static(CommandCall call) {
  auto data = co_await load_static_data(*static_data_of(*call.state));
  if (!data) co_return fail(data.error());
  // The record runs to hundreds of kilobytes of JSON: written off the async workers.
  auto write = [record = *data]() -> Reply { return write_static_data(*record); };
  co_return co_await call.app.runtime().run_blocking(std::move(write));
}

void ddimg_protocol_handler(const AppHandle& app, std::string path, ImageResponder respond) {
  auto state = lookup_app_state(app);
  if (!state || !static_data_of(*state)) {
    respond(image_not_found());
    return;
  }
  // The handler returns at once; the spawned task owns the path and responder and answers later.
  app.runtime().spawn(serve_ddimg(static_data_of(*state), std::move(path), std::move(respond)));
}

}  // namespace tarnwick
