#include "core/vexa/vexa_json.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "core/json/json.hpp"

namespace tarnwick::vexa_json_test {

namespace bj = boost::json;

TEST(VexaJson, SharedFormWithNullsAndShortestNumbers) {
  Vexa vexa;
  vexa.overall = 61;
  vexa.areas = {{"fighting", "Fighting", 72.5}, {"farming", "Farming", std::numeric_limits<double>::quiet_NaN()}};
  vexa.games = 3;
  vexa.tilt = Tilt{-12.25, 2, 1, "Losses hit you."};

  bj::object out;
  serialize_vexa(out, "vexa", vexa);
  serialize_vexa(out, "none", std::nullopt);
  vexa.tilt.reset();
  vexa.tiltNote = "Not enough games.";
  vexa.overall = std::numeric_limits<double>::infinity();
  serialize_vexa(out, "noted", vexa);
  EXPECT_EQ(json::write(out),
            R"({"vexa":{"overall":61.0,"areas":[{"key":"fighting","name":"Fighting","score":72.5},)"
            R"({"key":"farming","name":"Farming","score":null}],"games":3,)"
            R"("tilt":{"dropPct":-12.25,"afterLossGames":2,"afterWinGames":1,"text":"Losses hit you."},"tiltNote":null},)"
            R"("none":null,)"
            R"("noted":{"overall":null,"areas":[{"key":"fighting","name":"Fighting","score":72.5},)"
            R"({"key":"farming","name":"Farming","score":null}],"games":3,"tilt":null,"tiltNote":"Not enough games."}})");
}

TEST(VexaJson, UnscoredGameKeepsEveryMember) {
  GameVexa game;
  game.note = "Remake: no VEXA.";
  EXPECT_EQ(json::write(game_vexa_json(game)),
            R"({"vexa":null,"note":"Remake: no VEXA.","versus":"","opponentChampion":null,)"
            R"("selfVexa":null,"selfBaseline":"","selfGames":0})");
}

}  // namespace tarnwick::vexa_json_test
