/*
 * Answers the page's static-data command with the store's record, loaded or reused, written as
 * compact JSON.
 */
#include "ddragon/static_commands.hpp"

#include "app/app_state.hpp"
#include "ddragon/static_data_json.hpp"
#include "ddragon/static_data_loader.hpp"

namespace tarnwick {

Task<Reply> get_static(CommandCall call) {
  auto data = co_await load_static_data(*call.state->static_data);
  if (!data) co_return fail(data.error());
  co_return write_static_data(**data);
}

}  // namespace tarnwick
