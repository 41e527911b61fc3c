/*
 * Runs the League-client self-test: it connects through the lockfile, names the summoner, imports
 * a test rune page built from Data Dragon and a test item set through ClientImportOps, then
 * removes both, restores the player's own program sets for the test champion and reselects the
 * starting page. Each step appends a report line to a list shared by reference; a hard failure
 * ends lcu_selftest early, and run_lcu_selftest then adds a FAIL line after those already
 * gathered. The clean-up re-reads the client so the report counts what is really left.
 */
#include "selftest/lcu_selftest.hpp"

#include <boost/asio/this_coro.hpp>

#include <algorithm>
#include <chrono>

#include "channel/error_codes.hpp"
#include "imports/item_set_import.hpp"
#include "lcu/install_dir.hpp"
#include "lcu/lcu_link.hpp"
#include "lcu/lcu_request.hpp"
#include "lcu/lcu_summoner.hpp"
#include "lcu/lockfile.hpp"
#include "core/riot/value_rules.hpp"
#include "runtime/runtime.hpp"
#include "selftest/test_rune_page.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::member;

namespace {

constexpr std::string_view kTestSetTitle = "Tarnwick selftest";
constexpr std::int64_t kTestChampion = 1;
// The self-test must always finish with its report, also when a server
// stops answering half-way.
constexpr std::chrono::seconds kDataDragonTimeout{30};

std::string yes_no(bool value) { return value ? "true" : "false"; }

// The "id" of the current rune page; none on any failure.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<std::optional<std::int64_t>> current_page_id(const LcuLink& link) {
  auto page = co_await lcu_request(link, "GET", "/lol-perks/v1/currentpage");
  if (!page) co_return std::nullopt;
  co_return riot::exact_i64(member(*page, "id"));
}

std::int64_t now_ms() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // Clamped at 0 so a clock set before 1970 never writes a negative timestamp.
  return std::max<std::int64_t>(0, ms.count());
}

bool has_text(const bj::value& value, std::string_view key, std::string_view text) {
  const auto* t = member(value, key);
  return t && t->is_string() && t->get_string() == text;
}

// The player's own program sets for the test champion, kept aside before the
// test set replaces them and put back by the clean-up.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<std::vector<bj::value>>> own_sets_for_test_champion(const LcuLink& link, ClientImportOps& ops) {
  auto path = co_await item_sets_path(link);
  if (!path) co_return fail(path.error());
  auto document = co_await lcu_request(link, "GET", *path);
  if (!document) co_return fail(document.error());
  std::vector<bj::value> kept;
  if (const auto* sets = member(*document, "itemSets"); sets && sets->is_array()) {
    for (const auto& set : sets->get_array())
      if (ops.is_app_item_set(set, kTestChampion) && !has_text(set, "title", kTestSetTitle)) kept.push_back(set);
  }
  co_return kept;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<void>> remove_test_pages(const LcuLink& link, ClientImportOps& ops) {
  auto pages = co_await lcu_request(link, "GET", "/lol-perks/v1/pages");
  if (!pages) co_return fail(pages.error());
  // A pages answer that is not an array has nothing to remove and counts as success.
  if (!pages->is_array()) co_return Result<void>{};
  for (const auto& page : pages->get_array()) {
    // Only reusable pages with the test page's exact name are deleted; every other page is left
    // alone.
    if (!ops.is_reusable_rune_page(page) || !has_text(page, "name", kTestPageName)) continue;
    std::int64_t id = riot::exact_i64(member(page, "id")).value_or(0);
    // The first failed delete ends the loop; pages after it stay.
    auto deleted = co_await lcu_request(link, "DELETE", "/lol-perks/v1/pages/" + std::to_string(id));
    if (!deleted) co_return fail(deleted.error());
  }
  co_return Result<void>{};
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<void>> remove_test_sets(const LcuLink& link, ClientImportOps& ops, std::vector<bj::value> restore) {
  auto path = co_await item_sets_path(link);
  if (!path) co_return fail(path.error());
  auto document = co_await lcu_request(link, "GET", *path);
  if (!document) co_return fail(document.error());
  // Writing back anything but the document read would replace the player's
  // item sets (an empty answer reads as null): stop instead.
  if (!document->is_object()) co_return fail("the client's item sets could not be read");
  auto& object = document->as_object();
  if (auto* sets = object.if_contains("itemSets"); sets && sets->is_array()) {
    auto& list = sets->as_array();
    if (!list.empty()) {
      // Drops every program set for the test champion, the test set and the kept own sets alike;
      // the loop below then appends the kept copies, so own sets come back once. An empty list
      // skips the filter and still gets the restored sets.
      bj::array kept;
      for (auto& set : list)
        if (!ops.is_app_item_set(set, kTestChampion)) kept.push_back(std::move(set));
      list = std::move(kept);
    }
    for (auto& set : restore) list.push_back(std::move(set));
  }
  // The document is written back whole, with a fresh timestamp in milliseconds since the epoch.
  object["timestamp"] = now_ms();
  auto written = co_await lcu_request(link, "PUT", *path, std::move(*document));
  if (!written) co_return fail(written.error());
  co_return Result<void>{};
}

}  // namespace

// `lines`, `config` and `ops` live in run_lcu_selftest's frame, which awaits
// this task.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): see above
Task<Result<void>> lcu_selftest(std::vector<std::string>& lines, const SelfTestConfig& config, ClientImportOps& ops) {
  auto executor = co_await asio::this_coro::executor;
  auto made = LcuLink::create(executor, config.leagueRootCertFile);
  if (!made) co_return fail("http client: " + made.error());
  // link points into the LcuLink owned by made, which lives for the whole frame; the connection is
  // set through made because link is const.
  const LcuLink& link = **made;

  auto connection = read_lockfile(find_league_install_dir(config.leagueInstallDir));
  if (!connection) co_return fail(std::string(kNoLockfile));
  (*made)->set_connection(*connection);

  auto summoner = co_await lcu_current_summoner(link);
  if (!summoner) co_return fail(summoner.error());
  lines.push_back("connected: platform=" + summoner->platform + " puuid_present=" + yes_no(!summoner->puuid.empty()));

  // Read before the import, which is passed current=true, so the selection at the start can be put
  // back and compared at the end.
  auto starting_page = co_await current_page_id(link);

  // A separate client with an empty user agent and a 30-second default timeout, used for the Data
  // Dragon downloads only.
  auto ddragon = net::HttpClient::create(executor, {.user_agent = "", .default_timeout = kDataDragonTimeout});
  if (!ddragon) co_return fail("http client: " + ddragon.error());
  auto page = co_await build_test_rune_page(**ddragon, config.dataDragonBase);
  if (!page) co_return fail(page.error());

  auto pages = co_await lcu_request(link, "GET", "/lol-perks/v1/pages");
  if (!pages) co_return fail(pages.error());
  auto excluded = ops.app_rune_page_ids(*pages);

  auto imported = co_await ops.import_rune_page(link, *page, excluded, true);
  // The rune-page outcome is only reported, never fatal: the no-free-page error reads SKIPPED, any
  // other error FAIL, and the run goes on to item sets; only a failure to list pages after a
  // successful import ends it.
  if (imported) {
    auto names = co_await ops.find_rune_page(link);
    if (!names) co_return fail(names.error());
    bool found = std::ranges::find(*names, kTestPageName) != names->end();
    lines.push_back(std::string("rune page import: ") + (found ? "OK" : "FAIL (page not found after import)"));
  } else if (imported.error() == error_code::kNoFreePage) {
    lines.push_back("rune page import: SKIPPED (no free rune page slot and no Tarnwick page to reuse)");
  } else {
    lines.push_back("rune page import: FAIL (" + imported.error() + ")");
  }

  // Own sets are read before the write, since the test set replaces them, and handed to
  // remove_test_sets to be put back.
  auto own_sets = co_await own_sets_for_test_champion(link, ops);
  if (!own_sets) co_return fail(own_sets.error());
  TestItemSet set{std::string(kTestSetTitle), kTestChampion, {{"Starter", {1056, 2003}}}};
  // Unlike the rune page, a failed item-set write ends the run, before any clean-up.
  if (auto written = co_await ops.write_item_set(link, set); !written) co_return fail(written.error());
  auto titles = co_await ops.find_item_set(link);
  if (!titles) co_return fail(titles.error());
  bool set_found = std::ranges::find(*titles, kTestSetTitle) != titles->end();
  lines.push_back(std::string("item set import: ") + (set_found ? "OK" : "FAIL (set not found after import)"));

  // Pages go first, then sets; a failed removal ends the run before the page is reselected or
  // anything is counted.
  if (auto removed = co_await remove_test_pages(link, ops); !removed) co_return fail(removed.error());
  if (auto removed = co_await remove_test_sets(link, ops, std::move(*own_sets)); !removed)
    co_return fail(removed.error());

  // Best effort: the answer is ignored, and only the final check below reports whether the
  // reselection took.
  if (starting_page) (void)co_await lcu_request(link, "PUT", "/lol-perks/v1/currentpage", bj::value(*starting_page));

  auto names_left = co_await ops.find_rune_page(link);
  if (!names_left) co_return fail(names_left.error());
  auto titles_left = co_await ops.find_item_set(link);
  if (!titles_left) co_return fail(titles_left.error());
  lines.push_back("cleanup: " + std::to_string(std::ranges::count(*names_left, kTestPageName)) +
                  " test rune pages left, " + std::to_string(std::ranges::count(*titles_left, kTestSetTitle)) +
                  " test item sets left");

  auto final_page = co_await current_page_id(link);
  // Both values are optional: if neither read found a page, none equals none and the line reports
  // true.
  lines.push_back("original rune page re-selected: " + yes_no(final_page == starting_page));
  co_return Result<void>{};
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<std::vector<std::string>> run_lcu_selftest(SelfTestConfig config, ClientImportOps& ops) {
  std::vector<std::string> lines;
  auto result = co_await lcu_selftest(lines, config, ops);
  // A failure keeps every line gathered before it, followed by FAIL: and the error text.
  if (!result) lines.push_back("FAIL: " + result.error());
  co_return lines;
}

}  // namespace tarnwick
