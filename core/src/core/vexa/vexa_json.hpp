#pragma once
// The shared JSON form of the performance index, written by every answer
// that carries one (a game's detail, the performance report's pages).
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <optional>
#include <string_view>

#include "core/vexa/vexa_record.hpp"

namespace tarnwick {

// Puts `key` into `out` with null or the index {overall, areas, games, tilt,
// tiltNote}: scores as floating-point numbers (a non-finite one is written
// null by the json module's writer), counts as unsigned integers, "tilt"
// null or its object, "tiltNote" text or null. Thread-agnostic.
void serialize_vexa(boost::json::object& out, std::string_view key, const std::optional<Vexa>& vexa);

// One game's index {vexa, note, versus, opponentChampion, selfVexa,
// selfBaseline, selfGames}; its two indexes through serialize_vexa.
boost::json::value game_vexa_json(const GameVexa& game);

}  // namespace tarnwick
