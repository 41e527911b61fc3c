#pragma once
// Reading the League client's lobby: a Swiftplay lobby gives the local
// player's slots (champion, position, rune perks, summoner spells).
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "lcu/lcu_status.hpp"

namespace tarnwick {

// The "perkIds" of a slot's "perks" text (itself JSON): the elements that are
// integers in the signed 64-bit range, in order; empty for anything else.
std::vector<std::int64_t> read_perk_ids(std::string_view perks);

// None when the lobby is no Swiftplay lobby (game mode "SWIFTPLAY" or queue
// 480) or has no "/localMember/playerSlots" array.
std::optional<SwiftplayStatus> parse_swiftplay_lobby(const boost::json::value& lobby);

}  // namespace tarnwick
