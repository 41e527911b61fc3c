#pragma once
// The client-import and preset commands: read the arguments, call the
// imports service of the AppState.
#include <boost/json/value.hpp>

#include "app/command.hpp"

namespace tarnwick {

// Argument readers for the command table: the reader's first problem.
Result<void> check_rune_page_arg(const boost::json::value& value);
Result<void> check_slot_writes_arg(const boost::json::value& value);
Result<void> check_item_set_arg(const boost::json::value& value);
Result<void> check_preset_arg(const boost::json::value& value);

// task: {page} → null once the page is the client's current page.
Task<Reply> import_runes_command(CommandCall call);
// task: {championId, position, fallbackShards} → [RecommendedPage].
Task<Reply> recommended_pages_command(CommandCall call);
// task: {writes} → SwiftplayResult.
Task<Reply> import_swiftplay_command(CommandCall call);
// task: {set} → null.
Task<Reply> import_item_set_command(CommandCall call);
// task: {preset} → the Preset as stored.
Task<Reply> save_preset_command(CommandCall call);
// direct: {championId} → [Preset].
Reply list_presets_command(const CommandCall& call);
// direct: {id} → null.
Reply delete_preset_command(const CommandCall& call);

}  // namespace tarnwick
