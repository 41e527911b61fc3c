#pragma once
// The self-test's rune page, made from Data Dragon's current rune trees: the
// first rune of each of the first style's four rows, of the second style's
// rows 1 and 2, and three stat shards.
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/http_client.hpp"
#include "runtime/task.hpp"
#include "selftest/client_import_ops.hpp"
#include "core/result.hpp"

namespace tarnwick {

inline constexpr std::string_view kTestPageName = "Tarnwick \xC2\xB7 selftest";

// The integer at "/slots/{slot}/runes/0/id" of a rune tree, when it is one.
std::optional<std::int64_t> first_rune_of_slot(const boost::json::value& tree, std::size_t slot);

// thread: runtime. Errors: the HTTP layer's text, "no version", "bad runes",
// "bad primary slot", "bad secondary slot", "bad style".
Task<Result<TestRunePage>> build_test_rune_page(net::HttpClient& ddragon, std::string ddragon_base);

}  // namespace tarnwick
