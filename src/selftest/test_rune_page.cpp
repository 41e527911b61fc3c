/*
 * Builds the self-test rune page from Data Dragon: it fetches the version list, takes its first
 * version, fetches that version's rune trees and picks runes by position from the first two trees.
 * Any missing or malformed step ends the task with its own short error text and no page.
 */
#include "selftest/test_rune_page.hpp"

#include "core/riot/value_rules.hpp"
#include "selftest/fetch_json.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::element;
using riot::member;

std::optional<std::int64_t> first_rune_of_slot(const bj::value& tree, std::size_t slot) {
  const auto* rune = element(member(element(member(tree, "slots"), slot), "runes"), 0);
  return riot::exact_i64(member(rune, "id"));
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<TestRunePage>> build_test_rune_page(net::HttpClient& ddragon, std::string base) {
  auto versions = co_await fetch_json(ddragon, base + "/api/versions.json");
  if (!versions) co_return fail(versions.error());
  // The first listed version is the one used; an empty list or a non-string entry fails.
  const auto* first = element(&*versions, 0);
  if (!first || !first->is_string()) co_return fail("no version");
  std::string version(first->get_string());

  auto runes = co_await fetch_json(ddragon, base + "/cdn/" + version + "/data/en_US/runesReforged.json");
  if (!runes) co_return fail(runes.error());
  // Both styles are needed; a shorter list is as bad as no list.
  if (!runes->is_array() || runes->get_array().size() < 2) co_return fail("bad runes");
  const bj::value& primary = runes->get_array()[0];
  const bj::value& secondary = runes->get_array()[1];

  TestRunePage page;
  page.name = kTestPageName;
  // Perk order: four primary rows, two secondary rows, then the three fixed ids, nine in all.
  for (std::size_t slot : {0u, 1u, 2u, 3u}) {
    auto id = first_rune_of_slot(primary, slot);
    if (!id) co_return fail("bad primary slot");
    page.perkIds.push_back(*id);
  }
  // Row 0 of the secondary tree is skipped.
  for (std::size_t slot : {1u, 2u}) {
    auto id = first_rune_of_slot(secondary, slot);
    if (!id) co_return fail("bad secondary slot");
    page.perkIds.push_back(*id);
  }
  page.perkIds.insert(page.perkIds.end(), {5008, 5008, 5011});
  // Style ids come from each tree's own "id", not from its index.
  auto primary_style = riot::exact_i64(member(primary, "id"));
  auto sub_style = riot::exact_i64(member(secondary, "id"));
  if (!primary_style || !sub_style) co_return fail("bad style");
  page.primaryStyleId = *primary_style;
  page.subStyleId = *sub_style;
  co_return page;
}

}  // namespace tarnwick
