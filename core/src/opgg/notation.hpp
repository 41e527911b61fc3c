#pragma once
// The op.gg tools answer in a compact text notation (record calls, lists,
// quoted strings, numbers and bare words) instead of JSON. This reads its one
// data expression into a JSON value, naming each call's arguments by the
// fields its class declares.
#include <boost/json/value.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarnwick {

// Class name (exact) -> its field names in order.
using OpggDeclarations = std::unordered_map<std::string, std::vector<std::string>>;

// Nesting of lists and calls beyond this fails the parse: the text comes from
// the network and must not exhaust the stack.
inline constexpr std::size_t opgg_max_depth = 256;

// One value from the start of `text` (text after it is not examined), or
// nothing on any malformed input. Objects hold their keys in ascending byte
// order.
std::optional<boost::json::value> parse_opgg_text(std::string_view text, const OpggDeclarations& declarations);

}  // namespace tarnwick
