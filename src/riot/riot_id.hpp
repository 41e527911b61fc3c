#pragma once
// A Riot ID as the user types it: "Name#TAG".
#include <string>

#include "core/result.hpp"

namespace tarnwick {

struct RiotId {
  std::string game_name;
  std::string tag_line;
};

// Trims (Unicode White_Space) the whole text, splits at the first '#' and
// trims both parts; "Enter a Riot ID like Name#TAG" when there is no '#' or
// a part is empty. The tag line may hold further '#'.
Result<RiotId> parse_riot_id(std::string_view text);

}  // namespace tarnwick
