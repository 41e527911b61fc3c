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

// What one parse may build, counted as opgg_value_cost bytes a value plus the
// bytes of every text and object key: a few bytes of notation (a call with a
// million arguments, a long field name repeated by every call) must not
// become tens of megabytes in memory. Real answers build far less; a text
// that would build more fails like any malformed one.
inline constexpr std::size_t opgg_max_built_bytes = 1u << 20;
inline constexpr std::size_t opgg_value_cost = 32;

// One value from the start of `text` (text after it is not examined), or
// nothing on any malformed input or one that would build more than
// opgg_max_built_bytes. Objects hold their keys in ascending byte
// order.
std::optional<boost::json::value> parse_opgg_text(std::string_view text, const OpggDeclarations& declarations);

}  // namespace tarnwick
