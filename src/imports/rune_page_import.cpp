/*
 * Reads rune page input, builds the name the client stores, and writes pages into the client under
 * the name prefix that marks program pages. import_rune_page lists the client's pages. It frees a
 * slot by deleting a reusable program page, preferring one with the same name. If there is none,
 * it checks the inventory for a free slot. Then it posts the new page. has_page_prefix and
 * is_reusable_rune_page decide which pages count as the program's and which may be recycled.
 * Legality is left to check_rune_page, which loads the static data and runs validate_rune_page.
 */
#include "imports/rune_page_import.hpp"

#include <algorithm>

#include "channel/error_codes.hpp"
#include "ddragon/static_data_loader.hpp"
#include "imports/rune_page_rules.hpp"
#include "core/json/describe.hpp"
#include "lcu/lcu_request.hpp"
#include "core/riot/value_rules.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::member;

namespace {

// Counted in code points through text::first_code_points, not in bytes.
constexpr std::size_t kMaxNameChars = 40;

bool has_page_prefix(const bj::value* name) {
  // A missing or non-string name never marks a program page.
  return name && name->is_string() && name->get_string().size() > 10 &&
         std::string_view(name->get_string()).starts_with(kPagePrefix);
}

}  // namespace

Result<RunePageInput> read_rune_page_input(const bj::value& value) {
  // The array form is rebuilt as an object with the four field names, so both forms go through the
  // same from_value conversion and its range checks.
  if (const auto* array = value.if_array()) {
    if (array->size() != 4) return fail("expected a rune page object or an array of 4 elements");
    bj::object fields{{"name", (*array)[0]},
                      {"primaryStyleId", (*array)[1]},
                      {"subStyleId", (*array)[2]},
                      {"perkIds", (*array)[3]}};
    return json::from_value<RunePageInput>(fields);
  }
  if (!value.is_object()) return fail("expected a rune page object or an array of 4 elements");
  return json::from_value<RunePageInput>(value);
}

std::string stored_page_name(std::string_view name) {
  // Truncating first keeps an already-prefixed name within 40. Otherwise the prefix, a space and
  // the kept text are cut to 40 again, so at most 29 of the name's code points survive (40 − 10 −
  // 1).
  std::string kept(text::first_code_points(name, kMaxNameChars));
  // A name that already carries the prefix is not prefixed twice, so storing a stored name again
  // gives the same name.
  if (kept.starts_with(kPagePrefix)) return kept;
  std::string prefixed = std::string(kPagePrefix) + " " + kept;
  return std::string(text::first_code_points(prefixed, kMaxNameChars));
}

bool is_reusable_rune_page(const bj::value& page) {
  // A page with the prefix that is not deletable is never picked for recycling.
  return page.is_object() && riot::flag_rule(member(page, "isDeletable")) && has_page_prefix(member(page, "name"));
}

std::vector<std::int64_t> app_rune_page_ids(const bj::value& pages) {
  std::vector<std::int64_t> ids;
  if (!pages.is_array()) return ids;
  for (const auto& page : pages.get_array()) {
    // Unlike is_reusable_rune_page, isDeletable is not checked here. Pages without an exact
    // integer id are skipped.
    if (!page.is_object() || !has_page_prefix(member(page, "name"))) continue;
    if (auto id = riot::exact_i64(member(page, "id"))) ids.push_back(*id);
  }
  return ids;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<void>> check_rune_page(StaticDataStore& store, RunePageInput page) {
  auto data = co_await load_static_data(store);
  if (!data) co_return fail(data.error());
  if (auto problem = validate_rune_page((*data)->trees, page.primaryStyleId, page.subStyleId, page.perkIds))
    co_return fail(std::move(*problem));
  co_return Result<void>{};
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<std::int64_t>> import_rune_page(const LcuLink& link, RunePageInput page,
                                            std::vector<std::int64_t> excluded, bool current) {
  std::string name = stored_page_name(page.name);
  auto listed = co_await lcu_request(link, "GET", "/lol-perks/v1/pages");
  if (!listed) co_return fail(listed.error());
  // A listing that is not an array is treated as no pages, so the inventory check below decides.
  const bj::array empty;
  const bj::array& pages = listed->is_array() ? listed->get_array() : empty;

  const bj::value* chosen = nullptr;
  for (const auto& candidate : pages) {
    if (!is_reusable_rune_page(candidate)) continue;
    // Excluded ids are pages the caller already uses, such as pages just made for another
    // Swiftplay slot. This keeps one write from deleting a page another write relies on.
    if (std::ranges::find(excluded, riot::int_rule(member(candidate, "id"))) != excluded.end()) continue;
    // The first eligible page is kept as a fallback while the loop keeps looking for a same-name
    // match.
    if (!chosen) chosen = &candidate;
    // The same name first: importing a build again replaces its earlier copy.
    if (riot::text_rule(member(candidate, "name")) == name) {
      chosen = &candidate;
      break;
    }
  }
  if (chosen) {
    auto id = riot::int_rule(member(*chosen, "id"));
    // The delete frees the slot the POST below needs; if it fails, nothing is created.
    auto deleted = co_await lcu_request(link, "DELETE", "/lol-perks/v1/pages/" + std::to_string(id));
    if (!deleted) co_return fail(deleted.error());
  } else {
    // Every deletable page is counted, the player's included, against the slots the account owns.
    // Example: ownedPageCount 5 with 5 deletable pages leaves no free slot, so the import fails
    // with NO_FREE_PAGE.
    auto deletable = std::ranges::count_if(pages, [](const bj::value& p) {
      return riot::flag_rule(member(p, "isDeletable"));
    });
    auto inventory = co_await lcu_request(link, "GET", "/lol-perks/v1/inventory");
    if (!inventory) co_return fail(inventory.error());
    if (deletable >= riot::int_rule(member(*inventory, "ownedPageCount"))) co_return fail(std::string(error_code::kNoFreePage));
  }

  // current asks the client to make the new page the selected one; page_for_slot passes false.
  bj::value body = {{"current", current},
                    {"name", name},
                    {"primaryStyleId", page.primaryStyleId},
                    {"selectedPerkIds", json::to_value(page.perkIds)},
                    {"subStyleId", page.subStyleId}};
  auto made = co_await lcu_request(link, "POST", "/lol-perks/v1/pages", std::move(body));
  if (!made) co_return fail(made.error());
  // The id comes from the client's answer to the POST.
  co_return riot::int_rule(member(*made, "id"));
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<std::vector<std::string>>> find_rune_page(const LcuLink& link) {
  auto pages = co_await lcu_request(link, "GET", "/lol-perks/v1/pages");
  if (!pages) co_return fail(pages.error());
  std::vector<std::string> names;
  if (pages->is_array())
    for (const auto& page : pages->get_array()) names.push_back(riot::text_rule(member(page, "name")));
  co_return names;
}

}  // namespace tarnwick
