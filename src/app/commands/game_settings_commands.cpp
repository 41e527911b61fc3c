/*
 * Maps the page's settings-transfer commands onto the GameSettings service in AppState. Each
 * handler awaits one service method and turns its Result into a reply: an error becomes fail, an
 * empty optional becomes null, and a value becomes compact JSON. Export and open first need the
 * host's file dialogs. Backup info is the only handler here that answers at once.
 */
#include "app/commands/game_settings_commands.hpp"

#include "app/state_parts.hpp"
#include "core/json/describe.hpp"
#include "game_settings/game_settings.hpp"

namespace tarnwick {

namespace {

namespace gs = game_settings;

constexpr std::string_view kNoDialogs = "File dialogs aren't available here.";

// Used by export and open, whose success may carry no value; the page then gets null rather than
// an error.
template <class T>
Reply optional_reply(const Result<std::optional<T>>& answer) {
  if (!answer) return fail(answer.error());
  const std::optional<T>& found = *answer;
  if (!found) return null_reply();
  return json_reply(json::to_value(*found));
}

// For service answers that are already JSON, passed on as they are.
Reply value_reply(const Result<boost::json::value>& answer) {
  if (!answer) return fail(answer.error());
  return json_reply(*answer);
}

}  // namespace

// Null when the service reports no backup time; otherwise its text as a JSON string.
Reply settings_backup_info(const CommandCall& call) {
  auto taken_at = game_settings_of(*call.state)->backup_taken_at();
  if (!taken_at) return null_reply();
  return json_reply(boost::json::string(*taken_at));
}

Task<Reply> settings_export(CommandCall call) {
  // Checked before the service is reached, so a host without dialogs gets kNoDialogs and the
  // document stays as it was.
  auto dialogs = call.app.shell().file_dialogs();
  if (!dialogs) co_return fail(std::string(kNoDialogs));
  co_return optional_reply(co_await game_settings_of(*call.state)->export_to_file(std::move(dialogs)));
}

Task<Reply> settings_open(CommandCall call) {
  auto dialogs = call.app.shell().file_dialogs();
  if (!dialogs) co_return fail(std::string(kNoDialogs));
  co_return optional_reply(co_await game_settings_of(*call.state)->open_file(std::move(dialogs)));
}

Task<Reply> settings_open_link(Call<SettingsLinkArgs> call) {
  auto preview = co_await game_settings_of(*call.state)->open_link(std::move(call.args.link));
  if (!preview) co_return fail(preview.error());
  co_return json_reply(json::to_value(*preview));
}

Task<Reply> settings_apply(Call<SettingsApplyArgs> call) {
  // Every key is resolved before apply runs, so a single unknown key fails the whole command and
  // nothing is applied. With two keys where only the second is unknown, the first is never applied
  // either.
  std::vector<gs::SettingsCategory> categories;
  for (const auto& key : call.args.categories) {
    auto category = gs::category_from_key(key);
    if (!category) co_return fail(invalid_args("settings_apply", "categories", "unknown category `" + key + "`"));
    // Kept in the page's order; a repeated key is passed on repeated.
    categories.push_back(*category);
  }
  auto applied = co_await game_settings_of(*call.state)->apply(std::move(categories));
  if (!applied) co_return fail(applied.error());
  co_return json_reply(json::to_value(*applied));
}

Task<Reply> settings_undo(CommandCall call) {
  // The value of a successful undo is not passed on; the page gets null.
  auto undone = co_await game_settings_of(*call.state)->undo();
  if (!undone) co_return fail(undone.error());
  co_return null_reply();
}

Task<Reply> settings_share_create(CommandCall call) {
  co_return value_reply(co_await game_settings_of(*call.state)->share_create());
}

Task<Reply> settings_share_list(CommandCall call) {
  co_return value_reply(co_await game_settings_of(*call.state)->share_list());
}

Task<Reply> settings_share_delete(Call<ShareDeleteArgs> call) {
  auto deleted = co_await game_settings_of(*call.state)->share_delete(std::move(call.args.id));
  if (!deleted) co_return fail(deleted.error());
  co_return null_reply();
}

}  // namespace tarnwick
