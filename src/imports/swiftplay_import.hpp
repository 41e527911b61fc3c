#pragma once
// Rune pages and summoner spells for the one or two picks (slots) of a
// Swiftplay lobby: each page is made sure to exist in the client (an
// identical valid page is reused), the slots are written, read back after a
// pause, and whatever the client refused or the lobby changed is put back.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cache/clock.hpp"
#include "ddragon/static_data_store.hpp"
#include "imports/rune_page_import.hpp"
#include "lcu/lcu_link.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct SlotWrite {
  std::uint64_t index = 0;
  std::optional<std::array<std::int64_t, 2>> spells;  // none: the spells are not touched
  std::optional<RunePageInput> page;                  // none: the runes are not touched
};

// An object with "index" (required), "spells" and "page", or an array of
// exactly three elements in that order.
Result<SlotWrite> read_slot_write(const boost::json::value& value);
// The `writes` argument: an array of slot writes.
Result<std::vector<SlotWrite>> read_slot_writes(const boost::json::value& value);

struct SwiftplayPage {
  std::uint64_t index = 0;
  std::string name;
};
BOOST_DESCRIBE_STRUCT(SwiftplayPage, (), (index, name))

struct SwiftplayProblem {
  std::uint64_t index = 0;
  std::string text;
};
BOOST_DESCRIBE_STRUCT(SwiftplayProblem, (), (index, text))

struct SwiftplayResult {
  std::vector<std::uint64_t> assigned;  // slots whose rune page the client took
  std::vector<SwiftplayPage> pages;     // pages made by this import
  std::vector<std::uint64_t> spells;    // slots whose spells the client took
  std::vector<SwiftplayProblem> problems;
};
BOOST_DESCRIBE_STRUCT(SwiftplayResult, (), (assigned, pages, spells, problems))

// The pause after writing the slots, before they are read back.
inline constexpr std::chrono::milliseconds kSwiftplaySettle{1500};

// thread: runtime. `clock` times the pause. The caller keeps every
// reference alive until the task ends.
Task<Result<SwiftplayResult>> import_swiftplay_slots(const LcuLink& link, StaticDataStore& store, Clock& clock,
                                                     std::vector<SlotWrite> writes);

}  // namespace tarnwick
