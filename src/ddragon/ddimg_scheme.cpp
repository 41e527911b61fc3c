#include "ddragon/ddimg_scheme.hpp"

#include "app/app_state.hpp"
#include "ddragon/image_resolver.hpp"

namespace tarnwick {

ImageAnswer image_not_found() { return {404, {{"Cache-Control", "no-store"}}, {}}; }

void ddimg_protocol_handler(const AppHandle& app, std::string path, ImageResponder respond) {
  auto state = lookup_app_state(app);
  if (!state || !state->static_data) {
    respond(image_not_found());
    return;
  }
  app.runtime().spawn(serve_ddimg(state->static_data, std::move(path), std::move(respond)));
}

}  // namespace tarnwick
