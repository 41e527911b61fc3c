#pragma once
// What the Swiftplay import writes into a lobby slot and how it judges the
// slot it reads back: the "perks" text naming a rune page, the page's
// validity in the client's list, and putting back what the lobby changed.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// The page that serves one slot during one import.
struct SlotPage {
  std::uint64_t index = 0;
  std::string name;
  std::vector<std::int64_t> perkIds;
  std::int64_t id = 0;
  std::int64_t primaryStyleId = 0;
  std::int64_t subStyleId = 0;
  bool reused = false;
};

// From the client's page object; `reused` as given.
SlotPage slot_page_from(std::uint64_t index, const boost::json::value& page, bool reused);

// The integer entries of "selectedPerkIds".
std::vector<std::int64_t> selected_perk_ids(const boost::json::value& page);

// {"perkIds":[...],"perkStyle":p,"perkSubStyle":s}, compact.
std::string perks_text(const SlotPage& page);

// Whether the page the "perks" text names is in the list and marked valid:
// same trees, and its rune ids a leading part of the text's.
bool read_page_validity(std::string_view perks, const boost::json::value& pages);

// Sets every compared member of `after` back to its value in `before` (null
// when missing there) when any of them differs in value or presence.
// Answers whether it put anything back.
bool put_back_changed(const boost::json::value& before, boost::json::object& after,
                      const std::vector<std::string_view>& members);

}  // namespace tarnwick
