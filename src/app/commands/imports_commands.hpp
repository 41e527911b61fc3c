#pragma once
// The client-import and preset commands: read the arguments, call the
// imports service of the AppState.
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/command.hpp"

namespace tarnwick {

// Argument readers for the command table: the reader's first problem.
Result<void> check_rune_page_arg(const boost::json::value& value);
Result<void> check_slot_writes_arg(const boost::json::value& value);
Result<void> check_item_set_arg(const boost::json::value& value);
Result<void> check_preset_arg(const boost::json::value& value);

struct ImportRunesArgs {
  CheckedValue<&check_rune_page_arg> page;
};
BOOST_DESCRIBE_STRUCT(ImportRunesArgs, (), (page))

struct RecommendedPagesArgs {
  std::int64_t championId;
  std::string position;
  std::optional<std::vector<std::int64_t>> fallbackShards;
};
BOOST_DESCRIBE_STRUCT(RecommendedPagesArgs, (), (championId, position, fallbackShards))

struct ImportSwiftplayArgs {
  CheckedValue<&check_slot_writes_arg> writes;
};
BOOST_DESCRIBE_STRUCT(ImportSwiftplayArgs, (), (writes))

struct ImportItemSetArgs {
  CheckedRecord<&check_item_set_arg> set;
};
BOOST_DESCRIBE_STRUCT(ImportItemSetArgs, (), (set))

struct SavePresetArgs {
  CheckedRecord<&check_preset_arg> preset;
};
BOOST_DESCRIBE_STRUCT(SavePresetArgs, (), (preset))

struct ListPresetsArgs {
  std::int64_t championId;
};
BOOST_DESCRIBE_STRUCT(ListPresetsArgs, (), (championId))

struct DeletePresetArgs {
  std::string id;
};
BOOST_DESCRIBE_STRUCT(DeletePresetArgs, (), (id))

// task: null once the page is the client's current page.
Task<Reply> import_runes_command(Call<ImportRunesArgs> call);
// task: [RecommendedPage].
Task<Reply> recommended_pages_command(Call<RecommendedPagesArgs> call);
// task: SwiftplayResult.
Task<Reply> import_swiftplay_command(Call<ImportSwiftplayArgs> call);
// task: null.
Task<Reply> import_item_set_command(Call<ImportItemSetArgs> call);
// task: the Preset as stored.
Task<Reply> save_preset_command(Call<SavePresetArgs> call);
// at once: [Preset].
Reply list_presets_command(const Call<ListPresetsArgs>& call);
// at once: null.
Reply delete_preset_command(const Call<DeletePresetArgs>& call);

}  // namespace tarnwick
