#pragma once
// The settings transfer's commands: read the arguments, take the service
// from AppState, answer its result.
#include "app/command.hpp"

namespace tarnwick {

Reply settings_backup_info(const CommandCall& call);  // inline
Task<Reply> settings_export(CommandCall call);
Task<Reply> settings_open(CommandCall call);
Task<Reply> settings_open_link(CommandCall call);
Task<Reply> settings_apply(CommandCall call);
Task<Reply> settings_undo(CommandCall call);
Task<Reply> settings_share_create(CommandCall call);
Task<Reply> settings_share_list(CommandCall call);
Task<Reply> settings_share_delete(CommandCall call);

}  // namespace tarnwick
