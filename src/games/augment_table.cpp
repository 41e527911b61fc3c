#include "games/augment_table.hpp"

#include "ddragon/static_data_loader.hpp"
#include "games/static_files.hpp"
#include "core/json/describe.hpp"

namespace tarnwick {

namespace {
constexpr const char* kAugmentList = "/latest/plugins/rcp-be-lol-game-data/global/default/v1/cherry-augments.json";
}  // namespace

Task<std::optional<AugmentMap>> load_augment_table(std::shared_ptr<StaticDataStore> store) {
  auto static_data = co_await load_static_data(*store);
  if (!static_data) co_return std::nullopt;
  Runtime& runtime = store->runtime();
  const auto path = version_file(store->dir(), (*static_data)->version, {"augments.json"});

  // Every member must be {"name": text, "icon": text}; anything else and the
  // whole file counts as absent. So does an empty table: no game version
  // lacks augments, and an empty file would hide them for the whole version.
  // Arguments of the awaited calls are named values (see runtime/runtime.hpp).
  auto read_path = path;
  if (auto text = co_await read_version_file(runtime, std::move(read_path)))
    if (auto table = json::read_json<AugmentMap>(*text); table && !table->empty()) co_return std::move(*table);

  std::string url = store->sources().community_dragon_base + kAugmentList;
  auto document = co_await fetch_data_dragon_json(runtime, store->client(), std::move(url));
  if (!document) co_return std::nullopt;
  AugmentMap table = parse_augments(*document);
  // An empty list answers this call only; the next one asks again.
  if (table.empty()) co_return table;
  auto write_path = path;
  std::string bytes = json::write_record(table);
  co_await write_version_file(runtime, std::move(write_path), std::move(bytes));
  co_return table;
}

}  // namespace tarnwick
