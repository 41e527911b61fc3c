/*
 * Replaces the program's item set for one champion in the League client through lcu_request. The
 * summoner's id gives the document's path, and the document is read, filtered, extended and
 * written back whole. Each coroutine awaits its requests in order and stops at the first failure,
 * passing its error on. Matching and building a set are plain functions on JSON values.
 */
#include "imports/item_set_import.hpp"

#include <algorithm>
#include <chrono>

#include "lcu/lcu_request.hpp"
#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::member;

namespace {

std::int64_t now_ms() {
  auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // A clock set before 1970 stamps 0 rather than a negative time.
  return std::max<std::int64_t>(0, since.count());
}

}  // namespace

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<std::string>> item_sets_path(const LcuLink& link) {
  auto summoner = co_await lcu_request(link, "GET", "/lol-summoner/v1/current-summoner");
  if (!summoner) co_return fail(summoner.error());
  auto id = riot::exact_i64(member(*summoner, "summonerId"));
  if (!id) co_return fail("No summoner");
  co_return "/lol-item-sets/v1/item-sets/" + std::to_string(*id) + "/sets";
}

bool is_app_item_set(const bj::value& set, std::int64_t champion) {
  const auto* title = member(set, "title");
  // The test is on bytes and minds case: "Tarnwick Jinx" matches, "tarnwick" does not, and a set
  // without a string title is never the program's.
  if (!title || !title->is_string() || !std::string_view(title->get_string()).starts_with("Tarnwick")) return false;
  const auto* champions = member(set, "associatedChampions");
  if (!champions || !champions->is_array()) return false;
  // One matching id is enough, so a set listing several champions counts for each of them.
  return std::ranges::any_of(champions->get_array(),
                             [&](const bj::value& id) { return riot::exact_i64(&id) == champion; });
}

bj::value build_item_set(const ItemSetInput& set) {
  bj::array blocks;
  for (const auto& block : set.blocks) {
    bj::array items;
    // Each id becomes its own entry with count 1 and the id as a string; a repeated id gives
    // repeated entries.
    for (auto id : block.items) items.push_back(bj::object{{"count", 1}, {"id", std::to_string(id)}});
    blocks.push_back(bj::object{{"hideIfSummonerSpell", ""},
                                {"items", std::move(items)},
                                {"showIfSummonerSpell", ""},
                                {"type", block.title}});
  }
  // The uid depends only on the champion (championId 222 gives "tarnwick-222"), so every set
  // written for a champion has the same one.
  return bj::object{{"associatedChampions", bj::array{set.championId}},
                    {"associatedMaps", bj::array{}},
                    {"blocks", std::move(blocks)},
                    {"map", "any"},
                    {"mode", "any"},
                    {"preferredItemSlots", bj::array{}},
                    {"sortrank", 0},
                    {"startedFrom", "blank"},
                    {"title", set.title},
                    {"type", "custom"},
                    {"uid", "tarnwick-" + std::to_string(set.championId)}};
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<void>> write_item_set(const LcuLink& link, ItemSetInput set) {
  auto path = co_await item_sets_path(link);
  if (!path) co_return fail(path.error());
  auto document = co_await lcu_request(link, "GET", *path);
  if (!document) co_return fail(document.error());
  if (!document->is_object()) co_return fail(std::string(kItemSetsUnreadable));
  auto& object = document->as_object();
  bj::array kept;
  // With no "itemSets" member at all, the new set is written as the only one.
  if (auto* sets = object.if_contains("itemSets")) {
    if (!sets->is_array()) co_return fail(std::string(kItemSetsUnreadable));
    // Moving out of the document is harmless, because the whole array is replaced below.
    for (auto& existing : sets->as_array())
      if (!is_app_item_set(existing, set.championId)) kept.push_back(std::move(existing));
  }
  // The new set goes last, so a replaced set moves to the end of the client's order.
  kept.push_back(build_item_set(set));
  object["itemSets"] = std::move(kept);
  object["timestamp"] = now_ms();
  // Every member besides "itemSets" and "timestamp" goes back exactly as it was read.
  auto written = co_await lcu_request(link, "PUT", *path, std::move(*document));
  if (!written) co_return fail(written.error());
  co_return Result<void>{};
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<std::vector<std::string>>> find_item_set(const LcuLink& link) {
  auto path = co_await item_sets_path(link);
  if (!path) co_return fail(path.error());
  auto document = co_await lcu_request(link, "GET", *path);
  if (!document) co_return fail(document.error());
  std::vector<std::string> titles;
  if (const auto* sets = member(*document, "itemSets"); sets && sets->is_array())
    for (const auto& set : sets->get_array()) titles.push_back(riot::text_rule(member(set, "title")));
  co_return titles;
}

}  // namespace tarnwick
