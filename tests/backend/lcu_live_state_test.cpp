// The League client's live state: reading champion select and the Swiftplay
// lobby, and what each handler stores, emits and does to the window.
#include <gtest/gtest.h>

#include <atomic>

#include "core/json/describe.hpp"
#include "core/json/json.hpp"
#include "lcu/champ_select.hpp"
#include "lcu/live_state.hpp"
#include "lcu/swiftplay_lobby.hpp"
#include "runtime/runtime.hpp"
#include "support/lcu_fixture.hpp"

namespace tarnwick::lcu_live_state_test {
namespace {

namespace bj = boost::json;
using testing::TestApp;

// Every text parsed here is meant to be valid JSON, so the result is unwrapped with value()
// directly.
bj::value parse(std::string_view text) { return json::read_strict(text).value(); }

// Compares the whole serialized status with a second fixture, so any change in reading teams,
// pick, lock or bans shows as a text difference.
TEST(ChampSelect, ReadsTeamsPickLockAndBans) {
  auto status = parse_champ_select(parse(testing::lcu_fixture("champ_select_session.json")));
  EXPECT_EQ(json::write(json::to_value(status)), testing::lcu_fixture("champ_select_status.json"));
}

TEST(ChampSelect, ReadsEachCellByItsRules) {
  struct Case {
    const char* cell;
    const char* member;  // the TeamMember as JSON
  };
  // The local cell is 2. A championId of 0 or -1 falls back to championPickIntent 157, with
  // hovering and isMe set only on cell 2. The value 12.0 is no integer, so it reads as 0, and
  // "HIDDEN" blanks puuid and name. Lowercase "hidden" hides nothing, giving "Ann#" with an empty
  // tag. A non-object gives the defaults.
  const Case cases[] = {
      {R"({"cellId":2,"championId":0,"championPickIntent":157})",
       R"({"cellId":2,"championId":157,"hovering":true,"position":"","puuid":"","name":"","isMe":true})"},
      {R"({"cellId":3,"championId":-1,"championPickIntent":157})",
       R"({"cellId":3,"championId":157,"hovering":false,"position":"","puuid":"","name":"","isMe":false})"},
      {R"({"cellId":3,"championId":12.0,"gameName":"Ann","puuid":"p","nameVisibilityType":"HIDDEN"})",
       R"({"cellId":3,"championId":0,"hovering":false,"position":"","puuid":"","name":"","isMe":false})"},
      {R"({"cellId":3,"gameName":"Ann","puuid":"p","nameVisibilityType":"hidden","assignedPosition":"utility"})",
       R"({"cellId":3,"championId":0,"hovering":false,"position":"utility","puuid":"p","name":"Ann#","isMe":false})"},
      {R"("not a cell")",
       R"({"cellId":0,"championId":0,"hovering":false,"position":"","puuid":"","name":"","isMe":false})"},
  };
  // The second argument is the local cell id.
  for (const auto& c : cases)
    EXPECT_EQ(json::write(json::to_value(parse_team_cell(parse(c.cell), 2))), c.member) << c.cell;
}

// With no local cell id nobody is the player, so a completed pick of champion 5 sets neither
// myChampion nor locked.
TEST(ChampSelect, WithoutALocalCellNobodyIsThePlayer) {
  auto status = parse_champ_select(parse(R"({"myTeam":[{"cellId":0,"championId":5}],
      "actions":[[{"type":"pick","completed":true,"championId":5}]]})"));
  ASSERT_EQ(status.myTeam.size(), 1u);
  EXPECT_FALSE(status.myTeam[0].isMe);
  EXPECT_EQ(status.myChampion, 0);
  EXPECT_FALSE(status.locked);
}

TEST(SwiftplayLobby, ReadsTheLocalSlots) {
  auto lobby = parse_swiftplay_lobby(parse(testing::lcu_fixture("swiftplay_lobby.json")));
  ASSERT_TRUE(lobby);
  EXPECT_EQ(json::write(json::to_value(*lobby)),
            R"({"queueId":480,"slots":[)"
            R"({"index":0,"championId":103,"position":"MIDDLE","perkIds":[8112,8126,8138,8135],"spells":[4,14]},)"
            R"({"index":1,"championId":0,"position":"","perkIds":[],"spells":[0,0]},)"
            R"({"index":2,"championId":0,"position":"","perkIds":[],"spells":[0,0]}]})");

  // Acceptance follows the queue id, not the mode: 480 passes with gameMode CLASSIC, SWIFTPLAY
  // without a queueId fails, and 420 fails.
  EXPECT_TRUE(parse_swiftplay_lobby(parse(R"({"gameConfig":{"queueId":480,"gameMode":"CLASSIC"},
      "localMember":{"playerSlots":[]}})")));
  EXPECT_FALSE(parse_swiftplay_lobby(parse(R"({"gameConfig":{"gameMode":"SWIFTPLAY"}})")));
  EXPECT_FALSE(parse_swiftplay_lobby(parse(R"({"gameConfig":{"queueId":420,"gameMode":"CLASSIC"},
      "localMember":{"playerSlots":[]}})")));
}

TEST(SwiftplayLobby, ReadsPerkIdsFromTheirJsonText) {
  // Only integers within int64 are kept; 2.5, the string "3" and 9223372036854775808, one past the
  // maximum, are dropped.
  EXPECT_EQ(read_perk_ids(R"({"perkIds":[1,2.5,"3",9223372036854775807,9223372036854775808,-4]})"),
            (std::vector<std::int64_t>{1, 9223372036854775807, -4}));
  // Empty text, malformed JSON and a perkIds that is not an array give an empty list, not an
  // error.
  EXPECT_TRUE(read_perk_ids("").empty());
  EXPECT_TRUE(read_perk_ids("{oops").empty());
  EXPECT_TRUE(read_perk_ids(R"({"perkIds":{}})").empty());
}

// Counts the requests to bring the main window back.
class CountingWindow final : public platform::MainWindowControl {
 public:
  void bring_back_if_hidden() override { ++calls; }
  std::atomic<int> calls = 0;
};

// The handlers against a recording application handle and a link without a
// connection (so refresh requests fail and store nothing).
class LiveStateTest : public ::testing::Test {
 protected:
  // The handlers' window requests reach the counter through the application's main window.
  LiveStateTest() { app.app().shell().set_main_window(window); }

  // Payloads of "lcu-status" events in recorded order; counting them shows which handler calls
  // emitted.
  std::vector<std::string> statuses() {
    std::vector<std::string> out;
    for (const auto& e : app.events().events())
      if (e.name == "lcu-status") out.push_back(e.payload);
    return out;
  }
  LcuStatus status() const { return link->status(); }

  TestApp app{testing::hermetic_config(), false};
  LcuNotifier notify = lcu_notifier(app.app());
  std::shared_ptr<CountingWindow> window = std::make_shared<CountingWindow>();
  std::shared_ptr<LcuLink> link = testing::make_link(app.runtime(), Config{});
};

// Six emits in all: the lobby, ChampSelect, the session, Lobby (clears champion select but keeps
// the Swiftplay lobby), InProgress (clears the Swiftplay lobby) and the repeated InProgress.
TEST_F(LiveStateTest, PhasesStoreEmitAndClearWhatTheyEnd) {
  on_lobby(notify, *link, parse(testing::lcu_fixture("swiftplay_lobby.json")));
  on_gameflow_phase(notify, *link, "ChampSelect");
  on_champ_select_session(notify, *link, parse(testing::lcu_fixture("champ_select_session.json")));
  ASSERT_TRUE(status().champSelect && status().swiftplay);

  on_gameflow_phase(notify, *link, "Lobby");
  EXPECT_FALSE(status().champSelect);
  EXPECT_TRUE(status().swiftplay);
  on_gameflow_phase(notify, *link, "InProgress");
  EXPECT_FALSE(status().swiftplay);
  EXPECT_EQ(status().phase, "InProgress");
  on_gameflow_phase(notify, *link, "InProgress");  // unchanged: still emitted
  EXPECT_EQ(statuses().size(), 6u);
  EXPECT_EQ(statuses().back(),
            R"({"connected":false,"phase":"InProgress","champSelect":null,"gameMode":"","queueId":0,)"
            R"("swiftplay":null,"endedGameId":0})");
}

// The window returns on entering ChampSelect, not on each report of it. The repeat emits without a
// call, and only leaving and entering again brings the count to two.
TEST_F(LiveStateTest, EnteringChampSelectBringsTheWindowBackOnce) {
  on_gameflow_phase(notify, *link, "ChampSelect");
  on_gameflow_phase(notify, *link, "ChampSelect");
  EXPECT_EQ(window->calls, 1);
  EXPECT_EQ(statuses().size(), 2u);
  on_gameflow_phase(notify, *link, "Lobby");
  on_gameflow_phase(notify, *link, "ChampSelect");
  EXPECT_EQ(window->calls, 2);
}

// Emits follow the parsed record, not the raw JSON: a repeat, or a change to a field the parser
// ignores, emits nothing.
TEST_F(LiveStateTest, TheSameChampSelectIsEmittedOnce) {
  auto session = parse(testing::lcu_fixture("champ_select_session.json"));
  on_champ_select_session(notify, *link, session);
  on_champ_select_session(notify, *link, session);
  EXPECT_EQ(statuses().size(), 1u);
  session.as_object()["bans"] = bj::array{};  // not read: still the same record
  on_champ_select_session(notify, *link, session);
  EXPECT_EQ(statuses().size(), 1u);
  session.as_object()["myTeam"].as_array()[0].as_object()["championId"] = 99;
  on_champ_select_session(notify, *link, session);
  EXPECT_EQ(statuses().size(), 2u);
}

// Trace: a slot with no champion stores and emits without the window, and the same lobby again
// emits nothing. Going from 0 to 103 emits and calls the window. Going from 103 to 104 only emits,
// since a champion was already there.
TEST_F(LiveStateTest, TheFirstSwiftplayChampionBringsTheWindowBack) {
  auto lobby = parse(testing::lcu_fixture("swiftplay_lobby.json"));
  auto& first_slot = lobby.as_object()["localMember"].as_object()["playerSlots"].as_array()[0].as_object();
  first_slot["championId"] = 0;
  on_lobby(notify, *link, lobby);
  EXPECT_EQ(window->calls, 0);
  on_lobby(notify, *link, lobby);  // unchanged
  EXPECT_EQ(statuses().size(), 1u);
  first_slot["championId"] = 103;
  on_lobby(notify, *link, lobby);
  EXPECT_EQ(window->calls, 1);
  first_slot["championId"] = 104;
  on_lobby(notify, *link, lobby);
  EXPECT_EQ(window->calls, 1);
  EXPECT_EQ(statuses().size(), 3u);

  // A non-Swiftplay lobby clears the stored one and emits; repeating it has nothing to clear and
  // emits nothing.
  on_lobby(notify, *link, parse(R"({"gameConfig":{"queueId":420}})"));
  EXPECT_FALSE(status().swiftplay);
  EXPECT_EQ(statuses().size(), 4u);
  on_lobby(notify, *link, parse(R"({"gameConfig":{"queueId":420}})"));  // none to none: nothing
  EXPECT_EQ(statuses().size(), 4u);
}

TEST_F(LiveStateTest, AFailedGameflowRefreshStoresNothing) {
  link->update([](LcuStatus& s) {
    s.gameMode = "CLASSIC";
    s.queueId = 420;
  });
  // With no connection the gameflow session request fails, so the seeded mode and queue stay and
  // nothing is emitted.
  app.runtime().block_on(refresh_gameflow_session(notify, link));
  EXPECT_EQ(status().gameMode, "CLASSIC");
  EXPECT_EQ(status().queueId, 420);
  EXPECT_TRUE(statuses().empty());
}

}  // namespace
}  // namespace tarnwick::lcu_live_state_test
