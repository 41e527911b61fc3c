// import_swiftplay through the dispatcher against the fake League client:
// the exact requests, what is written into the slots, what the "client"
// refuses or changes and what is put back.
#include <gtest/gtest.h>

#include "core/json/json.hpp"
#include "support/imports_fixture.hpp"

namespace tarnwick::swiftplay_import_test {
namespace {

namespace bj = boost::json;
using testing::ImportsFixture;
using Requests = std::vector<std::string>;

// The local member's slot list, read in kHead and written and re-read in kTail.
constexpr const char* kSlotsPath = "/lol-lobby/v1/lobby/members/localMember/player-slots";
// Quotes are escaped because the slot's perks member is a JSON string holding JSON text, not an
// object.
const std::string kOldPerks = R"({\"perkIds\":[1],\"perkStyle\":1,\"perkSubStyle\":2})";
// Slot 0 holds perks as text, spells 4 and 14 and an extra member that must survive writes. Slot 1
// has no perks and a slotIndex.
const std::string kSlots =
    R"([{"championId":103,"positionPreference":"MIDDLE","skinId":0,"spell1":4,"spell2":14,"perks":")" + kOldPerks +
    R"(","extra":"kept"},{"championId":62,"positionPreference":"JUNGLE","skinId":5,"spell1":4,"spell2":11,"slotIndex":1}])";
// The perks text of kLegalPage.
const std::string kNewPerks = R"({"perkIds":[8112,8126,8138,8135,8306,8313,5008,5008,5011],"perkStyle":8100,"perkSubStyle":8300})";
// Its primaryStyleId 8300 is what the validity filter in a later test rejects.
const std::string kOtherPage =
    R"({"name":"Wukong","primaryStyleId":8300,"subStyleId":8100,"perkIds":[8351,8306,8313,8347,8126,8138,5005,5010,5013]})";

// Phase, then slots: the prefix of every run that gets past argument checks and the lobby check.
const Requests kHead = {"GET /lol-gameflow/v1/gameflow-phase", std::string("GET ") + kSlotsPath};
// The five requests one new page costs when no older copy has to be deleted.
const Requests kImport = {"GET /lol-perks/v1/pages", "GET /lol-perks/v1/pages", "GET /lol-perks/v1/inventory",
                          "POST /lol-perks/v1/pages", "GET /lol-perks/v1/pages"};
// Write the slots, read them back to compare, then read the pages once more.
const Requests kTail = {std::string("PUT ") + kSlotsPath, std::string("GET ") + kSlotsPath, "GET /lol-perks/v1/pages"};

// Concatenates the lists in the order given.
Requests joined(std::initializer_list<Requests> parts) {
  Requests out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

class SwiftplayTest : public ::testing::Test {
 protected:
  // Every test starts from kSlots and a single deletable, valid player page "Mine" with id 1.
  SwiftplayTest() {
    f.model.set_slots(kSlots);
    f.model.set_pages(R"([{"id":1,"name":"Mine","isDeletable":true,"isValid":true,"primaryStyleId":8000,)"
                      R"("subStyleId":8100,"selectedPerkIds":[]}])");
  }
  // Wraps the writes as the command's only argument, {"writes": ...}.
  Reply run(const std::string& writes) { return f.call("import_swiftplay", R"({"writes":)" + writes + "}"); }
  // at() throws if the slot index is out of range.
  bj::value slot(std::size_t index) { return f.model.slots().at(index); }
  std::string slot_text(std::size_t index) { return json::write(slot(index)); }
  // One member of a slot as JSON text.
  std::string member(std::size_t index, const char* key) { return json::write(slot(index).at(key)); }

  ImportsFixture f;
};

// A spells-only write costs just head and tail requests, changes only spell2 of slot 0 (spell1
// stays 4), keeps the extra member and sleeps once for 1500 ms.
TEST_F(SwiftplayTest, SpellsOnlyWriteTwoMembersAndWaitOnce) {
  auto before1 = slot(1);
  EXPECT_EQ(run(R"([{"index":0,"spells":[4,12]}])"), R"({"assigned":[],"pages":[],"spells":[0],"problems":[]})");
  EXPECT_EQ(f.requests(), joined({kHead, kTail}));
  EXPECT_EQ(member(0, "spell2"), "12");
  EXPECT_EQ(member(0, "extra"), R"("kept")");
  EXPECT_EQ(slot(1), before1);  // the same members and values (the client gets keys in order)
  EXPECT_EQ(f.clock->sleeps(), std::vector<Clock::duration>{std::chrono::milliseconds(1500)});
}

// This is the array form of a write, [index, spells, page]. Spells 4 and 14 equal slot 0's current
// ones, so there is no PUT and no sleep, yet the slot is still listed under spells.
TEST_F(SwiftplayTest, AnUnchangedLobbyIsNotWrittenNorWaitedFor) {
  EXPECT_EQ(run(R"([[0,[4,14],null]])"), R"({"assigned":[],"pages":[],"spells":[0],"problems":[]})");
  EXPECT_EQ(f.requests(), joined({kHead, {std::string("GET ") + kSlotsPath, "GET /lol-perks/v1/pages"}}));
  EXPECT_TRUE(f.clock->sleeps().empty());
}

TEST_F(SwiftplayTest, AnIdenticalValidPageIsReusedWhoeverOwnsIt) {
  // The same styles and perks as kLegalPage on the player's own page, which is valid.
  f.model.set_pages(R"([{"id":1,"name":"Mine","isDeletable":true,"isValid":true,"primaryStyleId":8100,)"
                    R"("subStyleId":8300,"selectedPerkIds":[8112,8126,8138,8135,8306,8313,5008,5008,5011]}])");
  EXPECT_EQ(run(std::string(R"([{"index":1,"page":)") + testing::kLegalPage + "}]"),
            R"({"assigned":[1],"pages":[],"spells":[],"problems":[]})");
  // A single pages read finds the match, so no page is made and only the slot is written.
  EXPECT_EQ(f.requests(), joined({kHead, {"GET /lol-perks/v1/pages"}, kTail}));
  // The slot holds the perks as a JSON string, so the expectation is the quoted text.
  EXPECT_EQ(member(1, "perks"), json::write(bj::value(kNewPerks)));
}

TEST_F(SwiftplayTest, NewPagesForBothSlotsNeverRecycleEachOther) {
  auto answer = run(std::string(R"([{"index":0,"page":)") + testing::kLegalPage + R"(,"spells":[4,12]},{"index":1,"page":)" +
                    kOtherPage + "}]");
  // A made page is named "Tarnwick · " followed by the page's name.
  EXPECT_EQ(answer, R"({"assigned":[0,1],"pages":[{"index":0,"name":"Tarnwick · Ahri mid"},)"
                    R"({"index":1,"name":"Tarnwick · Wukong"}],"spells":[0],"problems":[]})");
  EXPECT_EQ(f.requests(), joined({kHead, kImport, kImport, kTail}));
  // Keys come in sorted order, and current is false, so the new page isn't selected.
  EXPECT_EQ(f.body_of("POST", "/lol-perks/v1/pages"),
            R"({"current":false,"name":"Tarnwick · Ahri mid","primaryStyleId":8100,)"
            R"("selectedPerkIds":[8112,8126,8138,8135,8306,8313,5008,5008,5011],"subStyleId":8300})");
  EXPECT_EQ(member(0, "perks"), json::write(bj::value(kNewPerks)));
  EXPECT_EQ(f.model.pages().as_array().size(), 3u);  // the player's page and the two new ones

}

// With room for only two pages, the first slot takes the last free one. The second slot reports a
// problem instead of deleting it, and keeps no perks.
TEST_F(SwiftplayTest, TheSecondSlotNeverRecyclesTheFirstSlotsPage) {
  f.model.set_owned_page_count(2);  // the player's page and one free slot
  auto answer = run(std::string(R"([{"index":0,"page":)") + testing::kLegalPage + R"(},{"index":1,"page":)" +
                    kOtherPage + "}]");
  EXPECT_EQ(answer, R"({"assigned":[0],"pages":[{"index":0,"name":"Tarnwick · Ahri mid"}],"spells":[],"problems":[)"
                    R"({"index":1,"text":"No free rune page: delete one of your rune pages in the client (or a )"
                    R"(\"Tarnwick ·\" page) and import again. The slot wasn't changed."}]})");
  EXPECT_EQ(std::ranges::count_if(f.requests(), [](const std::string& r) { return r.starts_with("DELETE"); }), 0);
  EXPECT_FALSE(slot(1).as_object().contains("perks"));
}

// Three older copies share the new page's name. The deletable id 10 goes before the POST to make
// room, the deletable id 11 goes after the slots are written, and id 12 isn't deletable and stays.
TEST_F(SwiftplayTest, OneNewPageTakesTenRequestsAndOlderCopiesGo) {
  f.model.set_pages(R"([{"id":1,"name":"Mine","isDeletable":true},)"
                    R"({"id":10,"name":"Tarnwick · Ahri mid","isDeletable":true},)"
                    R"({"id":11,"name":"Tarnwick · Ahri mid","isDeletable":true},)"
                    R"({"id":12,"name":"Tarnwick · Ahri mid","isDeletable":false}])");
  EXPECT_EQ(run(std::string(R"([{"index":0,"page":)") + testing::kLegalPage + "}]"),
            R"({"assigned":[0],"pages":[{"index":0,"name":"Tarnwick · Ahri mid"}],"spells":[],"problems":[]})");
  EXPECT_EQ(f.requests(),
            joined({kHead, {"GET /lol-perks/v1/pages", "GET /lol-perks/v1/pages", "DELETE /lol-perks/v1/pages/10",
                            "POST /lol-perks/v1/pages", "GET /lol-perks/v1/pages"},
                    kTail, {"DELETE /lol-perks/v1/pages/11"}}));
  std::vector<std::int64_t> ids;
  auto pages = f.model.pages();
  for (const auto& page : pages.as_array()) ids.push_back(page.at("id").as_int64());
  // The fake client gives the new page id 1000.
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 12, 1000}));
}

// Each case lets the fake client alter the slots once, right after the first PUT. The answer, one
// member of slot 0 and the number of PUTs show whether the import wrote the slot back.
TEST_F(SwiftplayTest, WhatTheClientRefusesOrChangesIsPutBack) {
  const std::string page = std::string(R"([{"index":0,"page":)") + testing::kLegalPage + "}]";
  const std::string made = R"("pages":[{"index":0,"name":"Tarnwick · Ahri mid"}])";
  const std::string lobby_changed = R"({"index":0,"text":"The lobby changed this slot's champion, position, skin or )"
                                    R"(spells, so they were put back."})";
  struct Case {
    std::function<void(bj::array&)> client;  // what the client does after the first write
    std::string writes;
    std::string answer;
    const char* member;  // of slot 0 afterwards
    std::string value;   // its JSON text
    long puts;
  } cases[] = {
      {[](bj::array& s) { s[0].as_object()["championId"] = 1; }, R"([{"index":0,"spells":[4,12]}])",
       R"({"assigned":[],"pages":[],"spells":[0],"problems":[)" + lobby_changed + "]}", "championId", "103", 2},
      {[](bj::array& s) { s[0].as_object().erase("skinId"); }, page,
       R"({"assigned":[0],)" + made + R"(,"spells":[],"problems":[)" + lobby_changed + "]}", "skinId", "0", 2},
      {[](bj::array& s) { s[0].as_object()["spell2"] = 14; }, R"([{"index":0,"spells":[4,12]}])",
       R"({"assigned":[],"pages":[],"spells":[],"problems":[{"index":0,"text":"The client didn't accept those )"
       R"(summoner spells."}]})",
       "spell2", "14", 1},
      {[](bj::array& s) { s[0].as_object()["perks"] = R"({"perkIds":[8112]})"; }, page,
       // The page made for the second case is reused here.
       R"({"assigned":[],"pages":[],"spells":[],"problems":[{"index":0,"text":"The client didn't accept this )"
       R"(rune page, so the slot's previous runes were put back."}]})",
       "perks", json::write(bj::value(R"({"perkIds":[1],"perkStyle":1,"perkSubStyle":2})")), 2},
  };
  for (const auto& c : cases) {
    f.model.set_slots(kSlots);
    // The flag lives behind a shared_ptr so the copied, const hook can still flip it; later PUTs
    // pass through unchanged.
    f.model.after_slots_put([hook = c.client, done = std::make_shared<bool>(false)](bj::array& slots) {
      if (!*done) hook(slots);
      *done = true;
    });
    // Clears the log so the PUT count covers only this case.
    f.clear_requests();
    auto answer = run(c.writes);
    // Compares either the success text or the error text against the expected answer.
    EXPECT_EQ(answer ? *answer : answer.error(), c.answer) << c.member;
    EXPECT_EQ(member(0, c.member), c.value) << c.member;
    EXPECT_EQ(std::ranges::count(f.requests(), std::string("PUT ") + kSlotsPath), c.puts) << c.member;
  }
}

TEST_F(SwiftplayTest, PagesTheClientDoesNotKeepAreSlotProblems) {
  // Pages whose primary style is 8300, such as kOtherPage, are reported invalid by the fake
  // client.
  f.model.set_page_validity([](const bj::object& page) { return page.at("primaryStyleId") != 8300; });
  auto answer = run(std::string(R"([{"index":0,"page":)") + testing::kLegalPage + R"(},{"index":1,"page":)" + kOtherPage +
                    "}]");
  EXPECT_EQ(answer, R"({"assigned":[0],"pages":[{"index":0,"name":"Tarnwick · Ahri mid"}],"spells":[],"problems":[)"
                    R"({"index":1,"text":"The client says this rune page isn't valid. The slot's runes weren't changed."}]})");
  // The second new page, id 1001, is deleted once after the client calls it invalid.
  EXPECT_EQ(std::ranges::count(f.requests(), std::string("DELETE /lol-perks/v1/pages/1001")), 1);
  EXPECT_FALSE(slot(1).as_object().contains("perks"));

  // Now the POST answers only with an id. The import then reports the page as not saved and leaves
  // slot 1's runes as they were.
  f.client.on("POST", "/lol-perks/v1/pages", test::Reply::json(R"({"id":4242})"));
  EXPECT_EQ(run(std::string(R"([{"index":1,"page":)") + kOtherPage + "}]"),
            R"({"assigned":[],"pages":[],"spells":[],"problems":[{"index":1,"text":"The client didn't save the rune )"
            R"(page. The slot's runes weren't changed."}]})");
}

// The first slot read returns kSlots, and later reads return an object instead of an array. The
// read-back after the PUT therefore fails, and the write counts as refused with no second PUT.
TEST_F(SwiftplayTest, SlotsThatCannotBeReadBackCountAsRefused) {
  f.client.on("GET", kSlotsPath, [this, reads = std::make_shared<int>(0)](const test::RecordedRequest&) {
    return ++*reads == 1 ? test::Reply::json(kSlots) : test::Reply::json(R"({"slots":"gone"})");
  });
  EXPECT_EQ(run(R"([{"index":1,"spells":[4,12],"page":null}])"),
            R"({"assigned":[],"pages":[],"spells":[],"problems":[{"index":1,"text":"The client didn't accept those )"
            R"(summoner spells."}]})");
  EXPECT_EQ(std::ranges::count(f.requests(), std::string("PUT ") + kSlotsPath), 1);
}

// Argument errors cost no request, a wrong phase costs only the phase read, and slot errors cost
// the phase and slot reads, all before any rune page is touched.
TEST_F(SwiftplayTest, CommandFailuresComeBeforeAnyPageIsTouched) {
  const std::string legal = std::string(R"({"index":0,"page":)") + testing::kLegalPage + "}";
  struct Case {
    std::string writes;
    const char* phase;
    const char* slots;
    const char* error;
    std::size_t requests;
  } cases[] = {
      {"[]", "Lobby", nullptr, "Pick one or two Swiftplay slots", 0},
      {"[" + legal + "," + legal + "," + legal + "]", "Lobby", nullptr, "Pick one or two Swiftplay slots", 0},
      {R"([{"index":1,"spells":[4,12]},{"index":1,"spells":[4,11]}])", "Lobby", nullptr, "Pick one or two Swiftplay slots", 0},
      {R"([{"index":0,"spells":[4,12]},{"index":1,"page":{"name":"x","primaryStyleId":8100,"subStyleId":8300,)"
       R"("perkIds":[8112,8126,8138,8135,8306,8313,5008,5008]}}])",
       "Lobby", nullptr, "A rune page needs a keystone, 3 primary runes, 2 secondary runes and 3 shards.", 0},
      {"[" + legal + "]", "ChampSelect", nullptr, "Swiftplay import only works in the lobby, before you queue.", 1},
      {"[" + legal + "]", "None", nullptr, "Swiftplay import only works in the lobby, before you queue.", 1},
      {R"([{"index":0,"spells":[4,12]},{"index":1,"spells":[4,12]}])", "Lobby", R"([{"championId":1}])",
       "No such Swiftplay slot", 2},
      {"[" + legal + "]", "Lobby", R"({"slots":[]})", "No Swiftplay slots", 2},
  };
  // Phase and slots are reset and the log is cleared for each case, so the request count covers
  // only that case.
  for (const auto& c : cases) {
    f.model.set_phase(c.phase);
    f.model.set_slots(c.slots ? c.slots : kSlots);
    f.clear_requests();
    EXPECT_EQ(run(c.writes).error(), c.error) << c.writes;
    EXPECT_EQ(f.requests().size(), c.requests) << c.writes;
  }
  // Argument decoding rejects a negative index with the dispatcher's prefix.
  auto rejected = run(R"([{"index":-1}])");
  EXPECT_TRUE(rejected.error().starts_with("invalid args `writes` for command `import_swiftplay`: ")) << rejected.error();
  // A spells list with only one entry is rejected the same way.
  rejected = run(R"([{"index":0,"spells":[4]}])");
  EXPECT_TRUE(rejected.error().starts_with("invalid args `writes`")) << rejected.error();
}

}  // namespace
}  // namespace tarnwick::swiftplay_import_test
