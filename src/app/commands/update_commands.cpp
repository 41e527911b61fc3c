#include "app/commands/update_commands.hpp"

#include "app/state_parts.hpp"
#include "app/update/update.hpp"

namespace tarnwick {

Reply pending_update(const CommandCall& call) {
  auto release = pending_release(*update_of(*call.state));
  if (!release) return null_reply();
  return serialize_pending_update(*release);
}

Task<Reply> install_update(CommandCall call) {
  // Named, not a temporary inside co_await (the g++ 12 note in runtime/runtime.hpp).
  std::shared_ptr<UpdateState> update = update_of(*call.state);
  auto installed = co_await install_pending_update(std::move(update));
  if (!installed) co_return fail(installed.error());
  // Only reached when the restart step returns (tests): the real one replaces
  // the process.
  co_return null_reply();
}

}  // namespace tarnwick
