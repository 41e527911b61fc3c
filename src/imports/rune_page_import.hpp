#pragma once
// Writing one rune page into the running League client as a program page
// ("Tarnwick ·" name), recycling the program's older pages and never touching
// the player's own. The program keeps no record of its pages: the name
// prefix alone marks them.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ddragon/static_data_store.hpp"
#include "lcu/lcu_link.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

// "Tarnwick" U+0020 U+00B7: 11 bytes, 10 characters.
inline constexpr std::string_view kPagePrefix = "Tarnwick \xC2\xB7";

struct RunePageInput {
  std::string name;
  std::int64_t primaryStyleId = 0;
  std::int64_t subStyleId = 0;
  std::vector<std::int64_t> perkIds;  // keystone, 3 primary, 2 secondary, 3 shards
};
BOOST_DESCRIBE_STRUCT(RunePageInput, (), (name, primaryStyleId, subStyleId, perkIds))

// An object with the four keys (others ignored) or an array of exactly four
// elements in field order; whole numbers in the signed 64-bit range only.
Result<RunePageInput> read_rune_page_input(const boost::json::value& value);

// The name the client stores: at most 40 characters, always behind the prefix.
std::string stored_page_name(std::string_view name);

// A deletable page whose name carries the prefix.
bool is_reusable_rune_page(const boost::json::value& page);

// The ids of the program's pages in a page list, deletable or not.
std::vector<std::int64_t> app_rune_page_ids(const boost::json::value& pages);

// thread: runtime. Loads the static data and checks the page's runes against
// its trees: nothing when legal, else the sentence (or the loader's text).
Task<Result<void>> check_rune_page(StaticDataStore& store, RunePageInput page);

// thread: runtime. Makes the page in the client, recycling a program page
// that is not excluded (the one of the same name first), else taking a free
// slot; fails with NO_FREE_PAGE when there is none. Answers the new page's
// id (0 when the client's answer names none). Does not check the page.
Task<Result<std::int64_t>> import_rune_page(const LcuLink& link, RunePageInput page,
                                            std::vector<std::int64_t> excluded, bool current);

// thread: runtime. The name of every page the client lists, in its order.
Task<Result<std::vector<std::string>>> find_rune_page(const LcuLink& link);

}  // namespace tarnwick
