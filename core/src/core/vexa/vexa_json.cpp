#include "core/vexa/vexa_json.hpp"

#include "core/json/describe.hpp"

namespace tarnwick {

namespace bj = boost::json;

void serialize_vexa(bj::object& out, std::string_view key, const std::optional<Vexa>& vexa) {
  // The record's declared member order is the form's order; an absent
  // index, tilt or note is written null.
  out[key] = json::to_value(vexa);
}

bj::value game_vexa_json(const GameVexa& game) {
  bj::value out;
  auto& obj = out.emplace_object();
  serialize_vexa(obj, "vexa", game.vexa);
  obj["note"] = json::to_value(game.note);
  obj["versus"] = game.versus;
  obj["opponentChampion"] = json::to_value(game.opponentChampion);
  serialize_vexa(obj, "selfVexa", game.selfVexa);
  obj["selfBaseline"] = game.selfBaseline;
  obj["selfGames"] = game.selfGames;
  return out;
}

}  // namespace tarnwick
