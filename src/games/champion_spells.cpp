/*
 * Loads one champion's ability and passive names and icons for a game version. The key is checked
 * first and the version comes from the static-data loader. A stored per-version file is tried
 * next, and only when it is absent or does not decode as a whole record is the champion document
 * fetched from Data Dragon. That document is then reduced by read_champion and written back, so
 * later calls for the same version and key read the file instead.
 */
#include "games/champion_spells.hpp"

#include <algorithm>

#include "ddragon/static_data_loader.hpp"
#include "games/static_files.hpp"
#include "core/json/describe.hpp"
#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::member;

namespace {

// The passive icon is built as a path relative to the Data Dragon base: with version "14.1.1" and
// a file "X.png" it becomes "/cdn/14.1.1/img/passive/X.png"; a name that name_rule rejects is
// stored as empty text.
ChampionSpells read_champion(const bj::value& record, const std::string& version) {
  ChampionSpells out;
  out.spells = parse_champion_spells(member(record, "spells"), version);
  const bj::value* passive = member(record, "passive");
  out.passive_name = riot::name_rule(member(passive, "name")).value_or("");
  const bj::value* file = member(member(passive, "image"), "full");
  out.passive_icon = "/cdn/" + version + "/img/passive/" + riot::text_rule(file);
  return out;
}

}  // namespace

// Only ASCII letters and digits pass, so the key can go into a file name and a URL path without
// escaping: "Ahri2" passes, while "a'b", "a/b" and the empty string do not.
bool is_champion_key(std::string_view key) {
  return !key.empty() && std::ranges::all_of(key, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

// The key is checked before anything is loaded, so a bad key causes neither a file read nor a
// request.
Task<Result<ChampionSpells>> load_champion_spells(std::shared_ptr<StaticDataStore> store, std::string key) {
  if (!is_champion_key(key)) co_return fail("Bad champion id");
  auto static_data = co_await load_static_data(*store);
  if (!static_data) co_return fail(static_data.error());
  const std::string version = (*static_data)->version;
  Runtime& runtime = store->runtime();
  const auto path = version_file(store->dir(), version, {"champion", key + ".json"});

  // All members required, all spells whole: a file missing any is fetched anew.
  // Arguments of the awaited calls are named values (see runtime/runtime.hpp).
  auto read_path = path;
  if (auto text = co_await read_version_file(runtime, std::move(read_path)))
    if (auto record = json::read_record<ChampionSpells>(*text)) co_return std::move(*record);

  // The same key names the URL's file and the member under "data" looked up below, so a document
  // filed under another key counts as a missing champion.
  std::string url = store->sources().data_dragon_base + "/cdn/" + version + "/data/en_US/champion/" + key + ".json";
  auto document = co_await fetch_data_dragon_json(runtime, store->client(), std::move(url));
  if (!document) co_return fail(document.error());
  const bj::value* champion = member(member(*document, "data"), key);
  if (!champion) co_return fail("Data Dragon: champion missing");
  ChampionSpells record = read_champion(*champion, version);
  // The record is answered whether or not the write succeeds; the write only spares later calls
  // the request.
  auto write_path = path;
  std::string bytes = json::write_record(record);
  co_await write_version_file(runtime, std::move(write_path), std::move(bytes));
  co_return record;
}

}  // namespace tarnwick
