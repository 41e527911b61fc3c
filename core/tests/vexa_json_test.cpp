// The JSON form of the performance index that every answer carrying one
// writes: its described form, absent parts null.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "core/json/describe.hpp"
#include "core/json/json.hpp"
#include "core/vexa/vexa_record.hpp"

namespace tarnwick::vexa_json_test {

namespace bj = boost::json;

TEST(VexaJson, SharedFormWithNullsAndShortestNumbers) {
  Vexa vexa;
  vexa.overall = 61;
  // The NaN score is written as null.
  vexa.areas = {{"fighting", "Fighting", 72.5}, {"farming", "Farming", std::numeric_limits<double>::quiet_NaN()}};
  vexa.games = 3;
  // Tilt members appear as dropPct, afterLossGames, afterWinGames and text.
  vexa.tilt = Tilt{-12.25, 2, 1, "Losses hit you."};

  bj::object out;
  out["vexa"] = json::to_value(std::optional<Vexa>(vexa));
  // An empty optional becomes null.
  out["none"] = json::to_value(std::optional<Vexa>());
  vexa.tilt.reset();
  vexa.tiltNote = "Not enough games.";
  // An infinite overall is written as null, like NaN.
  vexa.overall = std::numeric_limits<double>::infinity();
  out["noted"] = json::to_value(std::optional<Vexa>(vexa));
  // Doubles keep a decimal point even when whole (61.0) while the game count stays an integer. An
  // absent tilt or note is written as null rather than left out.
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
  // An unscored game still writes every member, with null, empty string or zero for each unset
  // one.
  EXPECT_EQ(json::write(json::to_value(game)),
            R"({"vexa":null,"note":"Remake: no VEXA.","versus":"","opponentChampion":null,)"
            R"("selfVexa":null,"selfBaseline":"","selfGames":0})");
}

}  // namespace tarnwick::vexa_json_test
