// import_item_set through the dispatcher against the fake League client:
// the document written back byte for byte, the player's sets untouched.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "app/app_state.hpp"
#include "core/json/json.hpp"
#include "support/imports_fixture.hpp"

namespace tarnwick::item_set_import_test {
namespace {

using testing::ImportsFixture;
using Requests = std::vector<std::string>;

// The sets endpoint for summoner 77, the id the fixture's current summoner has by default.
constexpr const char* kSetsPath = "/lol-item-sets/v1/item-sets/77/sets";
// A successful import makes exactly these calls in this order: read the summoner id, read the
// whole sets document, and write it back with a single PUT.
const Requests kThreeRequests = {"GET /lol-summoner/v1/current-summoner", "GET /lol-item-sets/v1/item-sets/77/sets",
                                 "PUT /lol-item-sets/v1/item-sets/77/sets"};

// The body with its timestamp's digits replaced by "T".
std::string without_timestamp(const std::string& body) {
  // regex_replace rewrites every match. The real stamp is checked separately against the clock.
  return std::regex_replace(body, std::regex(R"re("timestamp":[0-9]+)re"), R"("timestamp":T)");
}

// Builds the command's arguments. The blocks include an empty one, a repeated item and a negative
// id, plus an unknown "extra" field. kNewSet shows how each is carried over: ids become strings
// with count 1, repeats stay separate entries, block titles become "type", and "extra" is dropped.
std::string import_args(std::int64_t champion, const std::string& title = "Tarnwick Ahri") {
  return R"({"set":{"title":")" + title + R"(","championId":)" + std::to_string(champion) +
         R"(,"blocks":[{"title":"Starter","items":[1056,2003,2003]},{"title":"Empty","items":[]},)"
         R"({"title":"Odd","items":[-5]}],"extra":true}})";
}

// The set the program writes for champion 103 with the blocks above.
const std::string kNewSet =
    R"({"associatedChampions":[103],"associatedMaps":[],"blocks":[)"
    R"({"hideIfSummonerSpell":"","items":[{"count":1,"id":"1056"},{"count":1,"id":"2003"},{"count":1,"id":"2003"}],)"
    R"("showIfSummonerSpell":"","type":"Starter"},)"
    R"({"hideIfSummonerSpell":"","items":[],"showIfSummonerSpell":"","type":"Empty"},)"
    R"({"hideIfSummonerSpell":"","items":[{"count":1,"id":"-5"}],"showIfSummonerSpell":"","type":"Odd"}],)"
    R"("map":"any","mode":"any","preferredItemSlots":[],"sortrank":0,"startedFrom":"blank","title":"Tarnwick Ahri",)"
    R"("type":"custom","uid":"tarnwick-103"})";

class ImportItemSetTest : public ::testing::Test {
 protected:
  ImportsFixture f;
};

// A set counts as the program's for a champion only if its title starts with "Tarnwick" in that
// case and its champion list holds the number 103, with 103.0 also counting. Only "Tarnwick old"
// matches. The others keep their order, and the new set goes last.
TEST_F(ImportItemSetTest, ReplacesOnlyTheProgramsSetForTheChampion) {
  // Kept: another champion's program set, the player's own sets for 103
  // (no prefix, lower-case prefix, the id as text). Replaced: "Tarnwick old".
  const std::string other_champion = R"({"associatedChampions":[1],"title":"Tarnwick Annie"})";
  const std::string own_sets = R"({"associatedChampions":[103],"title":"My Ahri"},)"
                               R"({"associatedChampions":[103],"title":"tarnwick ahri"},)"
                               R"({"associatedChampions":["103"],"title":"Tarnwick text id"})";
  const std::string earlier = R"({"associatedChampions":[103.0,103],"title":"Tarnwick old"})";
  f.model.set_item_sets(77, R"({"accountId":77,"itemSets":[)" + other_champion + "," + earlier + "," + own_sets +
                                R"(],"timestamp":1})");
  auto before = std::chrono::system_clock::now();
  EXPECT_EQ(f.call("import_item_set", import_args(103)), "null");
  EXPECT_EQ(f.requests(), kThreeRequests);
  const std::string expected =
      R"({"accountId":77,"itemSets":[)" + other_champion + "," + own_sets + "," + kNewSet + R"(],"timestamp":T})";
  EXPECT_EQ(without_timestamp(f.model.item_sets_put(77)), expected);
  // The stamp the fake stored is in milliseconds and is not earlier than the test's start.
  auto stamp = f.model.item_sets(77).at("timestamp").as_int64();
  EXPECT_GE(stamp, std::chrono::duration_cast<std::chrono::milliseconds>(before.time_since_epoch()).count());

  // Again: still one program set for the champion, the newer one, last.
  EXPECT_EQ(f.call("import_item_set", import_args(103)), "null");
  // The second import removes the first import's set and adds a fresh one, so the document looks
  // the same as after the first.
  EXPECT_EQ(without_timestamp(f.model.item_sets_put(77)), expected);
}

TEST_F(ImportItemSetTest, ADocumentWithoutSetsGetsAListOfOne) {
  // A missing itemSets key and an empty array both end with a one-element list.
  for (const char* document : {R"({"accountId":77})", R"({"accountId":77,"itemSets":[]})"}) {
    f.model.set_item_sets(77, document);
    EXPECT_EQ(f.call("import_item_set", import_args(103)), "null");
    EXPECT_EQ(without_timestamp(f.model.item_sets_put(77)),
              R"({"accountId":77,"itemSets":[)" + kNewSet + R"(],"timestamp":T})");
  }
}

// The request counts show where each failure stops. A summoner document without an integral
// summonerId fails after one request. A sets document that cannot be read fails after two. No case
// reaches the PUT.
TEST_F(ImportItemSetTest, FailuresWriteNothing) {
  struct Case {
    const char* summoner;
    test::Reply sets;
    const char* error;
    std::size_t requests;
  } cases[] = {
      {R"({"summonerId":77.5})", test::Reply::json("{}"), "No summoner", 1},
      {R"({"gameName":"Ann"})", test::Reply::json("{}"), "No summoner", 1},
      {R"([77])", test::Reply::json("{}"), "No summoner", 1},
      {R"({"summonerId":77})", test::Reply::json("", 200), "The client's item sets could not be read.", 2},
      {R"({"summonerId":77})", test::Reply::json("[]"), "The client's item sets could not be read.", 2},
      {R"({"summonerId":77})", test::Reply::json(R"({"itemSets":{}})"), "The client's item sets could not be read.", 2},
      {R"({"summonerId":77})", test::Reply::json(R"({"message":"busy"})", 503), "League client error 503: busy", 2},
  };
  for (const auto& c : cases) {
    f.model.set_summoner(c.summoner);
    f.client.on("GET", kSetsPath, c.sets);
    f.clear_requests();
    // For an error status, the reply's "message" field follows the status in the error text.
    EXPECT_EQ(f.call("import_item_set", import_args(103)).error(), c.error) << c.summoner << " " << c.sets.body;
    EXPECT_EQ(f.requests().size(), c.requests) << c.error;
  }

  // With no client connection, the command fails before any request is made.
  f.app->state()->lcu->set_connection(std::nullopt);
  f.clear_requests();
  EXPECT_EQ(f.call("import_item_set", import_args(103)).error(), "League client is not running");
  EXPECT_TRUE(f.requests().empty());
}

// A fractional championId, missing blocks and string item ids are all refused while the arguments
// are parsed, so the client is never asked.
TEST_F(ImportItemSetTest, MalformedSetsAreRejectedAsArguments) {
  for (const char* args : {R"({"set":{"title":"x","championId":1.5,"blocks":[]}})",
                           R"({"set":{"title":"x","championId":1}})",
                           R"({"set":{"title":"x","championId":1,"blocks":[{"title":"a","items":["1"]}]}})"}) {
    auto reply = f.call("import_item_set", args);
    ASSERT_FALSE(reply) << args;
    EXPECT_TRUE(reply.error().starts_with("invalid args `set` for command `import_item_set`: ")) << reply.error();
  }
  EXPECT_TRUE(f.requests().empty());
}

}  // namespace
}  // namespace tarnwick::item_set_import_test
