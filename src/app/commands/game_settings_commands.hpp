#pragma once
// The settings transfer's commands: read the arguments, take the service
// from AppState, answer its result.
#include <string>
#include <vector>

#include "app/command.hpp"

namespace tarnwick {

struct SettingsLinkArgs {
  std::string link;
};
BOOST_DESCRIBE_STRUCT(SettingsLinkArgs, (), (link))

struct SettingsApplyArgs {
  std::vector<std::string> categories;
};
BOOST_DESCRIBE_STRUCT(SettingsApplyArgs, (), (categories))

struct ShareDeleteArgs {
  std::string id;
};
BOOST_DESCRIBE_STRUCT(ShareDeleteArgs, (), (id))

Reply settings_backup_info(const CommandCall& call);  // at once
Task<Reply> settings_export(CommandCall call);
Task<Reply> settings_open(CommandCall call);
Task<Reply> settings_open_link(Call<SettingsLinkArgs> call);
Task<Reply> settings_apply(Call<SettingsApplyArgs> call);
Task<Reply> settings_undo(CommandCall call);
Task<Reply> settings_share_create(CommandCall call);
Task<Reply> settings_share_list(CommandCall call);
Task<Reply> settings_share_delete(Call<ShareDeleteArgs> call);

}  // namespace tarnwick
