// Setting summoner spells in champion select against the fake client.
#include <gtest/gtest.h>

#include "core/json/json.hpp"
#include "lcu/champ_select_spells.hpp"
#include "runtime/runtime.hpp"
#include "support/lcu_fixture.hpp"

namespace tarnwick::lcu_spells_test {
namespace {

namespace bj = boost::json;
using test::FakeLeagueClient;
using test::RecordedRequest;
using test::Reply;
using test::TestCertificates;

// A champ-select session whose local cell (2) holds the given spells.
std::string session_with(std::int64_t spell1, std::int64_t spell2) {
  // Cell 1 is a teammate holding spells 4 and 7, and it comes first in "myTeam", so a lookup that
  // ignored "localPlayerCellId" would read that pair instead of the local player's.
  return R"({"localPlayerCellId":2,"myTeam":[{"cellId":1,"spell1Id":4,"spell2Id":7},{"cellId":2,"spell1Id":)" +
         std::to_string(spell1) + R"(,"spell2Id":)" + std::to_string(spell2) + "}]}";
}

// Each test gets a fake League client that already reports champ select and answers the selection
// PATCH with 204, plus static data that knows only three spells.
class SpellsTest : public ::testing::Test {
 protected:
  SpellsTest() {
    // Spells are keyed by their numeric id written as text, so ids 4, 12 and 14 are known and any
    // other id, such as 99, is unknown.
    static_data->spells = {{"4", {"SummonerFlash", "Flash"}},
                           {"12", {"SummonerTeleport", "Teleport"}},
                           {"14", {"SummonerDot", "Ignite"}}};
    client.json("GET", "/lol-gameflow/v1/gameflow-phase", R"("ChampSelect")");
    client.json("PATCH", "/lol-champ-select/v1/session/my-selection", "", 204);
  }

  // The session answers `before` until the PATCH, then what the client accepted.
  void seat(std::int64_t spell1, std::int64_t spell2, bool accept = true) {
    // Both handlers share one session string, so the GET the code under test makes after its PATCH
    // sees whatever pair the PATCH left behind.
    auto state = std::make_shared<std::string>(session_with(spell1, spell2));
    client.on("GET", "/lol-champ-select/v1/session", [state](const RecordedRequest&) { return Reply::json(*state); });
    client.on("PATCH", "/lol-champ-select/v1/session/my-selection", [state, accept](const RecordedRequest& r) {
      auto body = json::read_strict(r.body).value();
      // With accept false the session keeps its old spells, which the test expects to produce "The
      // client didn't accept those summoner spells.".
      if (accept) *state = session_with(body.at("spell1Id").as_int64(), body.at("spell2Id").as_int64());
      return Reply::json("", 204);
    });
  }

  // Runs the coroutine to completion on the test runtime; the loader fails with `load_error` when
  // it is set and otherwise hands out the fixture's static data.
  Result<SpellPair> apply(std::int64_t a, std::int64_t b) {
    StaticDataLoader loader = [this]() -> Task<Result<std::shared_ptr<const StaticData>>> {
      if (!load_error.empty()) co_return fail(load_error);
      co_return static_data;
    };
    return runtime.block_on(apply_champ_select_spells(link, loader, a, b));
  }

  // Returns the body of the first recorded PATCH, or nullopt when the code under test never sent
  // one.
  std::optional<std::string> patch_body() {
    for (const auto& r : client.rest_requests())
      if (r.method == "PATCH") return r.body;
    return std::nullopt;
  }

  TestCertificates certs;
  FakeLeagueClient client{certs};
  Runtime runtime{2, 1};
  std::shared_ptr<LcuLink> link = testing::make_link(runtime, testing::lcu_config(certs), &client);
  std::shared_ptr<StaticData> static_data = std::make_shared<StaticData>();
  std::string load_error;
};

TEST_F(SpellsTest, KeepsFlashInTheSlotItAlreadyHolds) {
  struct Case {
    SpellPair wanted, current, sent;
  };
  // Traced case one: Flash (4) sits in slot 1 of {4,12}, so wanted {14,4} is sent reordered as
  // {4,14}; case two keeps Flash in slot 2 the same way.
  const Case cases[] = {
      {{14, 4}, {4, 12}, {4, 14}},   // flash already first: it stays first
      {{4, 12}, {14, 4}, {12, 4}},   // flash already second: it stays second
      {{4, 12}, {4, 14}, {4, 12}},   // already in the wanted slot
      {{12, 14}, {4, 14}, {12, 14}}, // no flash wanted
  };
  for (const auto& c : cases) {
    // Clears the earlier case's requests so that `patch_body` finds this case's PATCH and not the
    // first one sent.
    client.clear_requests();
    seat(c.current[0], c.current[1]);
    auto answer = apply(c.wanted[0], c.wanted[1]);
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(*answer, c.sent);
    EXPECT_EQ(patch_body(), R"({"spell1Id":)" + std::to_string(c.sent[0]) + R"(,"spell2Id":)" +
                                std::to_string(c.sent[1]) + "}");
  }
}

// A duplicate pair, an unknown id, a negative id and a failing loader are each refused, and the
// loader's text is passed through unchanged; no REST request reaches the client.
TEST_F(SpellsTest, ChecksTheSpellsBeforeAskingTheClient) {
  seat(4, 12);
  EXPECT_EQ(apply(4, 4).error(), "Unknown summoner spells.");
  EXPECT_EQ(apply(4, 99).error(), "Unknown summoner spells.");
  EXPECT_EQ(apply(-4, 12).error(), "Unknown summoner spells.");
  load_error = "Could not reach Data Dragon";
  EXPECT_EQ(apply(4, 12).error(), "Could not reach Data Dragon");
  EXPECT_TRUE(client.rest_requests().empty());
}

TEST_F(SpellsTest, AnswersEachRefusalWithItsText) {
  seat(4, 12);
  client.json("GET", "/lol-gameflow/v1/gameflow-phase", R"("Lobby")");
  EXPECT_EQ(apply(4, 14).error(), "Spells can only be set during champ select.");

  client.json("GET", "/lol-gameflow/v1/gameflow-phase", R"("ChampSelect")");
  // Local cell 9 has no entry in "myTeam", so the player is treated as absent from this champ
  // select.
  client.json("GET", "/lol-champ-select/v1/session", R"({"localPlayerCellId":9,"myTeam":[{"cellId":2}]})");
  EXPECT_EQ(apply(4, 14).error(), "You're not in this champ select.");

  seat(4, 12, /*accept=*/false);
  EXPECT_EQ(apply(14, 12).error(), "The client didn't accept those summoner spells.");

  // This reply replaces the PATCH handler set by `seat`; the error joins the status code with the
  // body's "message".
  client.json("PATCH", "/lol-champ-select/v1/session/my-selection", R"({"message":"Locked"})", 409);
  EXPECT_EQ(apply(14, 12).error(), "League client error 409: Locked");

  // With no connection the request cannot start, and the test expects the not-running text rather
  // than a transport error.
  link->set_connection(std::nullopt);
  EXPECT_EQ(apply(14, 12).error(), "League client is not running");
}

// Picks the first team entry whose cellId matches; a missing spell id reads as 0, and a "myTeam"
// that is not an array or a document that is not an object gives nullopt.
TEST(LocalSpellCell, FindsTheFirstCellOfTheLocalPlayer) {
  auto cell = [](std::string_view text) { return find_local_spell_cell(json::read_strict(text).value()); };
  EXPECT_EQ(cell(R"({"localPlayerCellId":1,"myTeam":[{"cellId":1,"spell1Id":3,"spell2Id":4},{"cellId":1}]})"),
            (SpellPair{3, 4}));
  // Without "localPlayerCellId" the cell 0 (or one without an id) matches.
  EXPECT_EQ(cell(R"({"myTeam":[{"cellId":2},{"spell1Id":6}]})"), (SpellPair{6, 0}));
  EXPECT_EQ(cell(R"({"localPlayerCellId":1,"myTeam":{}})"), std::nullopt);
  EXPECT_EQ(cell(R"([1])"), std::nullopt);
}

}  // namespace
}  // namespace tarnwick::lcu_spells_test
