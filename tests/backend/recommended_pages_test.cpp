// recommended_pages through the dispatcher against the fake League client:
// shards completed from the page, op.gg's shards or the defaults, and pages
// that are no legal page left out.
#include <gtest/gtest.h>

#include "support/imports_fixture.hpp"

namespace tarnwick::recommended_pages_test {
namespace {

using testing::ImportsFixture;

// A client page of Domination over Inspiration with the given shards.
std::string client_page(const std::string& shards, const std::string& spells = "[4,14]",
                        const std::string& keystone = "8112") {
  // The keystone and five runes, then the shards. An empty shards string leaves a page of six
  // perks.
  std::string perks = "[{\"id\":" + keystone + "},{\"id\":8126},{\"id\":8138},{\"id\":8135},{\"id\":8306},{\"id\":8313}";
  if (!shards.empty()) perks += "," + shards;
  return R"({"primaryPerkStyleId":8100,"secondaryPerkStyleId":8300,"perks":)" + perks +
         R"(],"summonerSpellIds":)" + spells + "}";
}

std::string answer_page(const std::string& shards, const std::string& spells, const std::string& note) {
  // The expected page. The note is null when the client's page brought its own shards.
  return R"({"primaryStyleId":8100,"subStyleId":8300,"perkIds":[8112,8126,8138,8135,8306,8313,)" + shards +
         R"(],"spells":)" + spells + R"(,"shardsNote":)" + note + "}";
}

const std::string kDefaultsNote = R"("Stat shards filled in with defaults (the client's page had none).")";
const std::string kOpggNote = R"("Stat shards filled in from op.gg's page (the client's page had none).")";

class RecommendedPagesTest : public ::testing::Test {
 protected:
  ImportsFixture f;
};

TEST_F(RecommendedPagesTest, CompletesShardsAndLeavesOutPagesThatCannotBeMadeLegal) {
  // Of seven entries, three pages come back. The whole page keeps only its integer spells, so "14"
  // and 14.5 are dropped. The six-perk page and the page with shard 5007 in row 2 are completed.
  // The ten-perk page, the five-perk page, the page without keystone and the string are left out.
  f.model.set_recommended(
      103, "MIDDLE",
      "[" + client_page(R"({"id":5005},{"id":5010},{"id":5013})", R"([4,"14",14.5,12])") + "," +  // whole, spells cleaned
          client_page("") + "," +                                                                  // six perks
          client_page(R"({"id":5008},{"id":5007},{"id":5011})") + "," +  // 5007 is no row-2 shard
          client_page(R"({"id":5008},{"id":5008},{"id":5011},{"id":1})") + "," +  // ten perks
          R"({"primaryPerkStyleId":8100,"secondaryPerkStyleId":8300,"perks":[{"id":8112}]})" + "," +  // five
          client_page(R"({"id":5008},{"id":5008},{"id":5011})", "[]", "8126") + "," +  // no keystone
          R"("not a page"])");
  struct Case {
    const char* fallback;
    std::string answer;
  } cases[] = {
      {R"(,"fallbackShards":[5005,5010,5013])",
       "[" + answer_page("5005,5010,5013", "[4,12]", "null") + "," + answer_page("5005,5010,5013", "[4,14]", kOpggNote) +
           "," + answer_page("5008,5010,5011", "[4,14]", kOpggNote) + "]"},
      {"",
       "[" + answer_page("5005,5010,5013", "[4,12]", "null") + "," + answer_page("5008,5008,5011", "[4,14]", kDefaultsNote) +
           "," + answer_page("5008,5008,5011", "[4,14]", kDefaultsNote) + "]"},
      // 5001 fits no first row: that row takes its default, and the defaults note wins.
      {R"(,"fallbackShards":[5001,5010,5013])",
       "[" + answer_page("5005,5010,5013", "[4,12]", "null") + "," + answer_page("5008,5010,5013", "[4,14]", kDefaultsNote) +
           "," + answer_page("5008,5010,5011", "[4,14]", kOpggNote) + "]"},
  };
  for (const auto& c : cases) {
    f.clear_requests();
    EXPECT_EQ(f.call("recommended_pages", std::string(R"({"championId":103,"position":"middle")") + c.fallback + "}"),
              c.answer)
        << c.fallback;
    // The position is upper-cased into the client path, the map is always 11, and each call makes
    // exactly one client request.
    EXPECT_EQ(f.requests(),
              std::vector<std::string>{"GET /lol-perks/v1/recommended-pages/champion/103/position/MIDDLE/map/11"});
  }
}

TEST_F(RecommendedPagesTest, PositionsAndAnswersThatGiveNothing) {
  // Only full position names are accepted ("middle" and "Utility" pass), and an unknown one is
  // refused before the client is asked.
  for (const char* position : {"MID", "ADC", ""}) {
    EXPECT_EQ(f.call("recommended_pages", std::string(R"({"championId":103,"position":")") + position + "\"}").error(),
              "Unknown position");
  }
  EXPECT_TRUE(f.requests().empty());

  // An empty object, null, an empty body or an empty list all give no pages, and fallbackShards
  // may be null.
  for (const char* answer : {"{}", "null", "", "[]"}) {
    f.model.set_recommended(103, "UTILITY", answer);
    EXPECT_EQ(f.call("recommended_pages", R"({"championId":103,"position":"Utility","fallbackShards":null})"), "[]")
        << answer;
  }
  // A fractional shard id is refused while the arguments are read.
  auto rejected = f.call("recommended_pages", R"({"championId":103,"position":"TOP","fallbackShards":[5008.5]})");
  EXPECT_TRUE(rejected.error().starts_with("invalid args `fallbackShards`")) << rejected.error();
}

}  // namespace
}  // namespace tarnwick::recommended_pages_test
