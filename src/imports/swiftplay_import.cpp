/*
 * Applies one or two Swiftplay slot writes (spells and/or a rune page) to the lobby and reports,
 * per slot, what the client took. import_swiftplay_slots first checks every page against the
 * static data and checks that the game is in the lobby. page_for_slot then gets a client page for
 * each slot, and all slots are written in one PUT. After kSwiftplaySettle the slots are read back
 * together with the page list. Anything refused, or changed by the lobby, is restored in a second
 * PUT. Older same-name copies of newly made pages are deleted last.
 */
#include "imports/swiftplay_import.hpp"

#include <algorithm>

#include "channel/error_codes.hpp"
#include "imports/swiftplay_slots.hpp"
#include "core/json/describe.hpp"
#include "lcu/lcu_request.hpp"
#include "lcu/swiftplay_lobby.hpp"
#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::member;

namespace {

constexpr std::string_view kSlotsPath = "/lol-lobby/v1/lobby/members/localMember/player-slots";
constexpr std::string_view kPagesPath = "/lol-perks/v1/pages";
constexpr std::string_view kRunesUnchanged = " The slot's runes weren't changed.";
constexpr std::string_view kNoFreePageProblem =
    "No free rune page: delete one of your rune pages in the client (or a \"Tarnwick \xC2\xB7\" page) and import "
    "again. The slot wasn't changed.";
constexpr std::string_view kSpellsRefused = "The client didn't accept those summoner spells.";
constexpr std::string_view kLobbyChanged =
    "The lobby changed this slot's champion, position, skin or spells, so they were put back.";
constexpr std::string_view kRunesRefused =
    "The client didn't accept this rune page, so the slot's previous runes were put back.";

// A missing or null spells member leaves the spells untouched; any other value must be an array of
// exactly two integers.
Result<std::optional<std::array<std::int64_t, 2>>> read_spells(const bj::value* value) {
  if (!value || value->is_null()) return std::nullopt;
  auto pair = json::from_value<std::array<std::int64_t, 2>>(*value);
  if (!pair) return fail("spells: expected an array of 2 integers");
  return *pair;
}

bool same_runes(const bj::value& page, const RunePageInput& wanted) {
  // Only a page the client marks valid counts, and the perk ids must match in order, so the same
  // runes in another order lead to a new page.
  return riot::flag_rule(member(page, "isValid")) &&
         riot::int_rule(member(page, "primaryStyleId")) == wanted.primaryStyleId &&
         riot::int_rule(member(page, "subStyleId")) == wanted.subStyleId &&
         selected_perk_ids(page) == wanted.perkIds;
}

const bj::value* page_with_id(const bj::value& pages, std::int64_t id) {
  if (!pages.is_array()) return nullptr;
  for (const auto& page : pages.get_array())
    if (riot::int_rule(member(page, "id")) == id) return &page;
  return nullptr;
}

// Finds or makes the page for one write: the page, or the slot's problem.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<SlotPage>> page_for_slot(const LcuLink& link, std::uint64_t index, RunePageInput page,
                                     std::vector<std::int64_t> used) {
  // From here on, errors become the slot's problem text with kRunesUnchanged appended, since
  // nothing has been written to the slot yet.
  auto listed = co_await lcu_request(link, "GET", std::string(kPagesPath));
  if (!listed) co_return fail(listed.error() + std::string(kRunesUnchanged));
  if (listed->is_array())
    for (const auto& existing : listed->get_array())
      if (same_runes(existing, page)) co_return slot_page_from(index, existing, true);

  // used holds pages already taken by earlier slots of this import, so import_rune_page will not
  // recycle them. false keeps the new page from becoming the selected one.
  auto made = co_await import_rune_page(link, page, used, false);
  if (!made) {
    // The shared error code is replaced by a sentence telling the user how to free a page.
    if (made.error() == error_code::kNoFreePage) co_return fail(std::string(kNoFreePageProblem));
    co_return fail(made.error() + std::string(kRunesUnchanged));
  }
  // The page list is read again because the client's isValid judgement of the new page appears
  // only in the listing.
  auto after = co_await lcu_request(link, "GET", std::string(kPagesPath));
  if (!after) co_return fail(after.error() + std::string(kRunesUnchanged));
  const bj::value* saved = page_with_id(*after, *made);
  if (!saved) co_return fail("The client didn't save the rune page." + std::string(kRunesUnchanged));
  if (!riot::flag_rule(member(*saved, "isValid"))) {
    (void)co_await lcu_request(link, "DELETE", std::string(kPagesPath) + "/" + std::to_string(*made));
    co_return fail("The client says this rune page isn't valid." + std::string(kRunesUnchanged));
  }
  co_return slot_page_from(index, *saved, false);
}

const SlotPage* slot_page_of(const std::vector<SlotPage>& pages, std::uint64_t index) {
  auto it = std::ranges::find(pages, index, &SlotPage::index);
  return it == pages.end() ? nullptr : &*it;
}

bool holds_spells(const bj::value& slot, const std::array<std::int64_t, 2>& spells) {
  return riot::exact_i64(member(slot, "spell1")) == spells[0] && riot::exact_i64(member(slot, "spell2")) == spells[1];
}

}  // namespace

Result<SlotWrite> read_slot_write(const bj::value& value) {
  // The three pointers let the array and object forms feed the same conversion below. In object
  // form, spells and page may be absent, which leaves them untouched.
  const bj::value *index = nullptr, *spells = nullptr, *page = nullptr;
  if (const auto* array = value.if_array()) {
    if (array->size() != 3) return fail("expected a slot write object or an array of 3 elements");
    index = &(*array)[0];
    spells = &(*array)[1];
    page = &(*array)[2];
  } else if (const auto* object = value.if_object()) {
    index = object->if_contains("index");
    spells = object->if_contains("spells");
    page = object->if_contains("page");
    if (!index) return fail("missing field `index`");
  } else {
    return fail("expected a slot write object or an array of 3 elements");
  }
  SlotWrite write;
  // A negative or fractional index fails conversion to uint64.
  auto read_index = json::from_value<std::uint64_t>(*index);
  if (!read_index) return fail("index: expected an integer from 0 up");
  write.index = *read_index;
  auto read_pair = read_spells(spells);
  if (!read_pair) return fail(read_pair.error());
  write.spells = *read_pair;
  if (page && !page->is_null()) {
    auto read_page = read_rune_page_input(*page);
    if (!read_page) return fail("page: " + read_page.error());
    write.page = std::move(*read_page);
  }
  return write;
}

Result<std::vector<SlotWrite>> read_slot_writes(const bj::value& value) {
  const auto* array = value.if_array();
  if (!array) return fail("expected an array of slot writes");
  std::vector<SlotWrite> writes;
  for (std::size_t i = 0; i < array->size(); ++i) {
    auto write = read_slot_write((*array)[i]);
    // The first bad element stops the reading. Example: a bad index in the second element gives
    // "element 1: index: expected an integer from 0 up".
    if (!write) return fail("element " + std::to_string(i) + ": " + write.error());
    writes.push_back(std::move(*write));
  }
  return writes;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<SwiftplayResult>> import_swiftplay_slots(const LcuLink& link, StaticDataStore& store, Clock& clock,
                                                     std::vector<SlotWrite> writes) {
  // Two writes for one slot would overwrite each other's page and judgement.
  bool repeated = writes.size() == 2 && writes[0].index == writes[1].index;
  // Example: writes for slots 1 and 1 are refused, while 0 and 1 pass.
  if (writes.empty() || writes.size() > 2 || repeated) co_return fail("Pick one or two Swiftplay slots");
  // Every page is checked before any client call, so one illegal page stops the whole import with
  // nothing changed.
  for (const auto& write : writes) {
    if (!write.page) continue;
    if (auto checked = co_await check_rune_page(store, *write.page); !checked) co_return fail(checked.error());
  }

  auto phase = co_await lcu_request(link, "GET", "/lol-gameflow/v1/gameflow-phase");
  if (!phase) co_return fail(phase.error());
  // The gameflow phase must be the string "Lobby"; in any other phase no slot is written.
  if (!phase->is_string() || phase->get_string() != "Lobby")
    co_return fail("Swiftplay import only works in the lobby, before you queue.");
  auto before = co_await lcu_request(link, "GET", std::string(kSlotsPath));
  if (!before) co_return fail(before.error());
  if (!before->is_array()) co_return fail("No Swiftplay slots");
  const auto& slots_before = before->get_array();
  for (const auto& write : writes)
    if (write.index >= slots_before.size()) co_return fail("No such Swiftplay slot");

  SwiftplayResult result;
  std::vector<SlotPage> slot_pages;
  std::vector<std::int64_t> used;
  for (const auto& write : writes) {
    if (!write.page) continue;
    auto page = co_await page_for_slot(link, write.index, *write.page, used);
    if (!page) {
      // A slot whose page could not be found or made keeps its runes, but its spells are still
      // written below.
      result.problems.push_back({write.index, page.error()});
      continue;
    }
    // The id is recorded before the next slot's page_for_slot, so that slot's import cannot
    // recycle this page.
    used.push_back(page->id);
    if (!page->reused) result.pages.push_back({write.index, page->name});
    slot_pages.push_back(std::move(*page));
  }

  // Changes go into a copy, so slots_before stays the reference for the comparisons and restores
  // below.
  bj::array slots = slots_before;
  for (const auto& write : writes) {
    auto* slot = slots[write.index].if_object();
    if (!slot) continue;
    if (write.spells) {
      (*slot)["spell1"] = (*write.spells)[0];
      (*slot)["spell2"] = (*write.spells)[1];
    }
    // The slot's perks member holds perks_text's JSON string, not an object.
    if (const auto* page = slot_page_of(slot_pages, write.index)) (*slot)["perks"] = perks_text(*page);
  }
  // There is no PUT and no pause when nothing differs, for example when the requested spells are
  // already set and no page was written.
  if (slots != slots_before) {
    auto put = co_await lcu_request(link, "PUT", std::string(kSlotsPath), bj::value(std::move(slots)));
    if (!put) co_return fail(put.error());
    // The pause, timed through clock, gives the lobby time to apply or undo the write before it is
    // read back.
    co_await clock.sleep(kSwiftplaySettle);
  }

  auto after = co_await lcu_request(link, "GET", std::string(kSlotsPath));
  if (!after) co_return fail(after.error());
  auto pages_after = co_await lcu_request(link, "GET", std::string(kPagesPath));
  if (!pages_after) co_return fail(pages_after.error());

  bool put_back = false;
  for (const auto& write : writes) {
    const SlotPage* page = slot_page_of(slot_pages, write.index);
    bj::object* slot = nullptr;
    // A missing, too short or non-array answer leaves slot null.
    if (auto* list = after->if_array(); list && write.index < list->size()) slot = (*list)[write.index].if_object();
    if (!slot) {
      // A slot that cannot be read back cannot be put back either: what was
      // written for it counts as refused.
      if (write.spells) result.problems.push_back({write.index, std::string(kSpellsRefused)});
      if (page) result.problems.push_back({write.index, std::string(kRunesRefused)});
      continue;
    }
    const bj::value& was = slots_before[write.index];
    if (write.spells) {
      if (holds_spells(*slot, *write.spells)) result.spells.push_back(write.index);
      else result.problems.push_back({write.index, std::string(kSpellsRefused)});
    }
    // These fields were not asked to change, so any difference is the lobby's doing. The spells
    // join the list only when this write left them alone.
    std::vector<std::string_view> compared = {"championId", "positionPreference", "skinId"};
    if (!write.spells) compared.insert(compared.end(), {"spell1", "spell2"});
    // put_back_changed also rewrites the listed fields in after to their earlier values, ready for
    // the second PUT.
    if (put_back_changed(was, *slot, compared)) {
      put_back = true;
      result.problems.push_back({write.index, std::string(kLobbyChanged)});
    }
    if (page) {
      const auto* perks = slot->if_contains("perks");
      std::string_view text = perks && perks->is_string() ? std::string_view(perks->get_string()) : "";
      // The page counts as taken only if the slot's text holds the expected ids and the page list
      // shows a matching page as valid.
      if (read_perk_ids(text) == page->perkIds && read_page_validity(text, *pages_after)) {
        result.assigned.push_back(write.index);
      } else {
        const auto* previous = member(was, "perks");
        (*slot)["perks"] = previous ? *previous : bj::value(nullptr);
        put_back = true;
        result.problems.push_back({write.index, std::string(kRunesRefused)});
      }
    }
  }
  if (put_back) {
    // after now carries every restore made in the loop; the other slots are sent back exactly as
    // they were read.
    auto put = co_await lcu_request(link, "PUT", std::string(kSlotsPath), std::move(*after));
    if (!put) co_return fail(put.error());
  }

  // Older copies of a page made here go, unless a slot uses them.
  if (pages_after->is_array()) {
    // Only pages made by this import trigger cleanup. Any other prefixed, deletable page with the
    // same name that no slot uses is deleted, and failed deletes are ignored.
    for (const auto& made : slot_pages) {
      if (made.reused) continue;
      for (const auto& old : pages_after->get_array()) {
        auto id = riot::int_rule(member(old, "id"));
        if (id == made.id || std::ranges::find(used, id) != used.end()) continue;
        if (!is_reusable_rune_page(old) || riot::text_rule(member(old, "name")) != made.name) continue;
        (void)co_await lcu_request(link, "DELETE", std::string(kPagesPath) + "/" + std::to_string(id));
      }
    }
  }
  // Reached even when problems were recorded; only a failed client call above ends the task with
  // an error.
  co_return result;
}

}  // namespace tarnwick
