/*
 * Reads a player given positionally as [platform, puuid, label] or as an object with those keys,
 * and returns the first shape or type problem as error text.
 */
#include "performance/perf_player.hpp"

#include <array>
#include <string_view>

namespace tarnwick {

namespace bj = boost::json;

Result<PerfPlayer> read_perf_player(const bj::value& value) {
  constexpr std::array<std::string_view, 3> keys{"platform", "puuid", "label"};
  std::array<std::string, 3> texts;
  if (const auto* array = value.if_array()) {
    // Length is checked before any element, so a two-element array fails here without looking at
    // its contents.
    if (array->size() != keys.size()) return fail("expected an array of 3 strings");
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto* text = (*array)[i].if_string();
      // Indexes in the text are zero-based: a number in the label slot gives "element 2 is not a
      // string".
      if (!text) return fail("element " + std::to_string(i) + " is not a string");
      texts[i] = std::string(*text);
    }
  } else if (const auto* object = value.if_object()) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto* member = object->if_contains(keys[i]);
      if (!member) return fail("missing field `" + std::string(keys[i]) + "`");
      const auto* text = member->if_string();
      if (!text) return fail("field `" + std::string(keys[i]) + "` is not a string");
      texts[i] = std::string(*text);
    }
  } else {
    return fail("expected a player object");
  }
  return PerfPlayer{std::move(texts[0]), std::move(texts[1]), std::move(texts[2])};
}

}  // namespace tarnwick
