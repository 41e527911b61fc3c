/*
 * Backs the import commands, which write rune pages, Swiftplay slots, item sets and presets
 * through ClientImports. The check_*_arg functions run a JSON argument through the same reader its
 * handler uses and keep only success or the error text. Each handler reads its argument again with
 * that reader and takes the value outright with .value(), so the argument must already have passed
 * that reader. Pages and presets are also checked against, or saved with, the static data before
 * anything reaches the client.
 */
#include "app/commands/imports_commands.hpp"

#include "app/state_parts.hpp"
#include "core/json/describe.hpp"
#include "imports/client_imports.hpp"
#include "imports/item_set_import.hpp"
#include "imports/recommended_pages.hpp"
#include "imports/rune_page_import.hpp"
#include "imports/swiftplay_import.hpp"

namespace tarnwick {

namespace {

// The parsed value is dropped; only the reader's error text survives.
template <class T>
Result<void> shape_of(const Result<T>& read) {
  if (!read) return fail(read.error());
  return {};
}

}  // namespace

// Each check uses the exact reader of its handler below, so the check and the later read accept
// the same input.
Result<void> check_rune_page_arg(const boost::json::value& value) { return shape_of(read_rune_page_input(value)); }
Result<void> check_slot_writes_arg(const boost::json::value& value) { return shape_of(read_slot_writes(value)); }
Result<void> check_item_set_arg(const boost::json::value& value) {
  return shape_of(json::from_value<ItemSetInput>(value));
}
Result<void> check_preset_arg(const boost::json::value& value) { return shape_of(json::from_value<Preset>(value)); }

Task<Reply> import_runes_command(Call<ImportRunesArgs> call) {
  // A page the static data rejects fails here, before any request reaches the client.
  auto page = read_rune_page_input(call.args.page.value).value();
  auto& imports = *imports_of(*call.state);
  if (auto checked = co_await check_rune_page(*imports.static_data(), page); !checked) co_return fail(checked.error());
  std::vector<std::int64_t> excluded;  // named: see the g++ 12 note in runtime.hpp
  auto made = co_await import_rune_page(*imports.link(), std::move(page), std::move(excluded), true);
  if (!made) co_return fail(made.error());
  co_return null_reply();
}

Task<Reply> recommended_pages_command(Call<RecommendedPagesArgs> call) {
  auto& imports = *imports_of(*call.state);
  auto position = std::move(call.args.position);
  // An absent fallbackShards becomes an empty list.
  auto fallback = std::move(call.args.fallbackShards).value_or(std::vector<std::int64_t>{});
  auto pages = co_await recommended_pages(*imports.link(), *imports.static_data(), call.args.championId,
                                          std::move(position), std::move(fallback));
  if (!pages) co_return fail(pages.error());
  co_return json_reply(json::to_value(*pages));
}

Task<Reply> import_swiftplay_command(Call<ImportSwiftplayArgs> call) {
  // Read again from the raw value, with the same reader as check_slot_writes_arg.
  auto writes = read_slot_writes(call.args.writes.value).value();
  auto& imports = *imports_of(*call.state);
  // The clock comes from ClientImports itself, not from the call.
  auto result = co_await import_swiftplay_slots(*imports.link(), *imports.static_data(), *imports.clock(),
                                                std::move(writes));
  if (!result) co_return fail(result.error());
  co_return json_reply(json::to_value(*result));
}

Task<Reply> import_item_set_command(Call<ImportItemSetArgs> call) {
  // Read again with the same reader as check_item_set_arg.
  auto set = json::from_value<ItemSetInput>(call.args.set.value).value();
  auto written = co_await write_item_set(*imports_of(*call.state)->link(), std::move(set));
  if (!written) co_return fail(written.error());
  co_return null_reply();
}

Task<Reply> save_preset_command(Call<SavePresetArgs> call) {
  auto preset = json::from_value<Preset>(call.args.preset.value).value();
  auto& imports = *imports_of(*call.state);
  // The preset is saved with the static data; the reply is the saved preset the service returns,
  // not the one the page sent.
  auto saved = co_await imports.presets().save(*imports.static_data(), std::move(preset));
  if (!saved) co_return fail(saved.error());
  co_return json_reply(json::to_value(*saved));
}

Reply list_presets_command(const Call<ListPresetsArgs>& call) {
  // At once: the presets list answers for the given championId directly, with no error case.
  return json_reply(json::to_value(imports_of(*call.state)->presets().list(call.args.championId)));
}

Reply delete_preset_command(const Call<DeletePresetArgs>& call) {
  // The removal's error text goes back unchanged; success answers null.
  if (auto removed = imports_of(*call.state)->presets().remove(call.args.id); !removed) return fail(removed.error());
  return null_reply();
}

}  // namespace tarnwick
