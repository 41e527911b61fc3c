// import_runes through the dispatcher against the fake League client: the
// stored name, which page is recycled, the slot check, and the player's own
// pages never touched.
#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "imports/rune_page_import.hpp"
#include "core/json/json.hpp"
#include "support/imports_fixture.hpp"

namespace tarnwick::rune_page_import_test {
namespace {

using testing::ImportsFixture;
using testing::kLegalPage;
using Requests = std::vector<std::string>;

// kP is the prefix that marks a page as the program's. Expected names below are built from it
// rather than spelled out.
const std::string kP = "Tarnwick \xC2\xB7";  // the page prefix

// Concatenates piece the given number of times. Zero or a negative count gives an empty string.
std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Stored names are cut to 40 characters, counted by code point and not by byte. kP is 10
// characters, so an unprefixed name gets kP, a space and its first 29 characters. A name already
// starting with kP keeps up to 30 more of its own characters. The two-byte accent cases show bytes
// are not what is counted.
TEST(RunePageName, IsCutByCharactersAndPrefixedOnce) {
  const std::string letters45 = repeat("abcdefghi", 5);
  const std::string accents50 = repeat("\xC3\xA9", 50);  // "é" x 50
  struct Case {
    std::string name, stored;
  } cases[] = {
      {letters45, kP + " " + letters45.substr(0, 29)},
      {kP + " " + letters45, kP + " " + letters45.substr(0, 29)},
      {"Tarnwick\xC2\xB7 Ahri", kP + " Tarnwick\xC2\xB7 Ahri"},  // no space before the dot: not prefixed
      {"", kP + " "},
      {kP + accents50, kP + repeat("\xC3\xA9", 30)},
      {accents50, kP + " " + repeat("\xC3\xA9", 29)},
  };
  for (const auto& c : cases) EXPECT_EQ(stored_page_name(c.name), c.stored) << c.name;
}

// Program pages need the case-sensitive prefix and an integer id, so 4.5 is dropped while the bare
// prefix of page 5 still counts. Reusable pages need the prefix and an isDeletable that is the
// boolean true, with no check on the id. The trailing 7 is not an object and is skipped, and a
// non-array document yields no ids.
TEST(RunePageLists, ProgramPagesAreKnownByTheirPrefixAlone) {
  auto pages = json::read_strict(R"([{"id":1,"name":"Tarnwick · a","isDeletable":true},
      {"id":2,"name":"Tarnwick · b","isDeletable":false},{"id":3,"name":"tarnwick · c","isDeletable":true},
      {"id":4.5,"name":"Tarnwick · d","isDeletable":true},{"id":5,"name":"Tarnwick ·","isDeletable":true},
      {"id":6,"name":"Tarnwick · e","isDeletable":"true"},7])").value();
  EXPECT_EQ(app_rune_page_ids(pages), (std::vector<std::int64_t>{1, 2, 5, 6}));
  std::vector<bool> reusable;
  for (const auto& page : pages.as_array()) reusable.push_back(is_reusable_rune_page(page));
  EXPECT_EQ(reusable, (std::vector<bool>{true, false, false, true, true, false, false}));
  EXPECT_TRUE(app_rune_page_ids(json::read_strict("{}").value()).empty());
}

class ImportRunesTest : public ::testing::Test {
 protected:
  ImportsFixture f;
};

// With no program page present, the import reads the inventory for a free slot and then posts. The
// fake gives the new page id 1000. The body's keys come out in sorted order.
TEST_F(ImportRunesTest, WritesThePageAsTheCurrentPage) {
  f.model.set_pages(R"([{"id":1,"name":"Mine","isDeletable":true}])");
  EXPECT_EQ(f.call("import_runes", std::string(R"({"page":)") + kLegalPage + "}"), "null");
  EXPECT_EQ(f.requests(), (Requests{"GET /lol-perks/v1/pages", "GET /lol-perks/v1/inventory", "POST /lol-perks/v1/pages"}));
  EXPECT_EQ(f.body_of("POST", "/lol-perks/v1/pages"),
            R"({"current":true,"name":"Tarnwick · Ahri mid","primaryStyleId":8100,)"
            R"("selectedPerkIds":[8112,8126,8138,8135,8306,8313,5008,5008,5011],"subStyleId":8300})");
  EXPECT_EQ(f.model.current_page(), 1000);

  // The same record as an array of four is the same page.
  f.clear_requests();
  // Page 1000 now has the same stored name, so it is deleted and replaced. No inventory request is
  // made, since recycling a page needs no free slot.
  EXPECT_EQ(f.call("import_runes", R"({"page":["Ahri mid",8100,8300,[8112,8126,8138,8135,8306,8313,5008,5008,5011]]})"),
            "null");
  EXPECT_EQ(f.requests(), (Requests{"GET /lol-perks/v1/pages", "DELETE /lol-perks/v1/pages/1000", "POST /lol-perks/v1/pages"}));
}

// Page 3 has the prefix but is not deletable, and page 2's lower-case prefix makes it the
// player's, so neither is recycled. Among deletable program pages, the one matching the stored
// name wins (11); otherwise the first listed does (10).
TEST_F(ImportRunesTest, RecyclesTheProgramPageOfTheSameNameElseTheFirst) {
  const std::string mine = R"({"id":1,"name":"Mine","isDeletable":true},)"
                           R"({"id":2,"name":"tarnwick · lower case is the player's","isDeletable":true},)"
                           R"({"id":3,"name":"Tarnwick · fixed","isDeletable":false})";
  struct Case {
    std::string program_pages;
    const char* deleted;
  } cases[] = {
      {R"({"id":10,"name":"Tarnwick · Lux","isDeletable":true},{"id":11,"name":"Tarnwick · Ahri mid","isDeletable":true})",
       "DELETE /lol-perks/v1/pages/11"},
      {R"({"id":10,"name":"Tarnwick · Lux","isDeletable":true},{"id":11,"name":"Tarnwick · Zed","isDeletable":true})",
       "DELETE /lol-perks/v1/pages/10"},
  };
  for (const auto& c : cases) {
    f.model.set_pages("[" + mine + "," + c.program_pages + "]");
    f.clear_requests();
    EXPECT_EQ(f.call("import_runes", std::string(R"({"page":)") + kLegalPage + "}"), "null");
    EXPECT_EQ(f.requests(), (Requests{"GET /lol-perks/v1/pages", c.deleted, "POST /lol-perks/v1/pages"}));
    // The player's pages and the kept program page stay as they were, in place.
    auto pages = f.model.pages().as_array();
    // Cutting the list to three compares exactly the pages that must survive, in their original
    // order, and ignores whatever the import left after them.
    pages.resize(3);
    EXPECT_EQ(json::write(pages), json::write(json::read_strict("[" + mine + "]").value()));
  }
}

// Only two of the four pages are deletable. An ownedPageCount of 2 is refused and 3 is accepted,
// so the non-deletable pages do not use up a slot here. A missing or negative count is refused
// too.
TEST_F(ImportRunesTest, WithoutAFreeSlotNothingIsChanged) {
  // Two deletable pages of the player's and a program page the client keeps.
  const char* pages = R"([{"id":1,"name":"Mine","isDeletable":true},{"id":2,"name":"Also mine","isDeletable":true},
                         {"id":3,"name":"Tarnwick · fixed","isDeletable":false},{"id":4,"name":"Default","isDeletable":false}])";
  struct Case {
    const char* inventory;
    const char* answer;
  } cases[] = {
      {R"({"ownedPageCount":2})", "NO_FREE_PAGE"},
      {R"({"pages":5})", "NO_FREE_PAGE"},
      {R"({"ownedPageCount":-1})", "NO_FREE_PAGE"},
      {R"({"ownedPageCount":3})", "null"},
  };
  for (const auto& c : cases) {
    f.model.set_pages(pages);
    f.client.json("GET", "/lol-perks/v1/inventory", c.inventory);
    f.clear_requests();
    auto reply = f.call("import_runes", std::string(R"({"page":)") + kLegalPage + "}");
    // The reply is either the success text "null" or the error code, so one expected string covers
    // both outcomes. The POST is expected only on success.
    EXPECT_EQ(reply ? *reply : reply.error(), c.answer) << c.inventory;
    auto expected = Requests{"GET /lol-perks/v1/pages", "GET /lol-perks/v1/inventory"};
    if (reply) expected.push_back("POST /lol-perks/v1/pages");
    EXPECT_EQ(f.requests(), expected) << c.inventory;
  }
}

// The rule check runs before any request, and a missing client connection is reported without a
// single request reaching the fake.
TEST_F(ImportRunesTest, ABadPageOrNoClientSendsNothing) {
  auto page = std::string(R"({"page":{"name":"x","primaryStyleId":8100,"subStyleId":8300,"perkIds":[8112]}})");
  EXPECT_EQ(f.call("import_runes", page).error(),
            "A rune page needs a keystone, 3 primary runes, 2 secondary runes and 3 shards.");
  EXPECT_TRUE(f.requests().empty());

  f.app->state()->lcu->set_connection(std::nullopt);
  EXPECT_EQ(f.call("import_runes", std::string(R"({"page":)") + kLegalPage + "}").error(),
            "League client is not running");
  EXPECT_TRUE(f.requests().empty());
}

// Each case fails while the arguments are decoded: a fractional style id, a missing subStyleId, a
// perk id past the int64 range, an array of three instead of four, and a page that is a bare
// string.
TEST_F(ImportRunesTest, MalformedPagesAreRejectedAsArguments) {
  const char* cases[] = {
      R"({"page":{"name":"x","primaryStyleId":8100.5,"subStyleId":8300,"perkIds":[]}})",
      R"({"page":{"name":"x","primaryStyleId":8100,"perkIds":[]}})",
      R"({"page":{"name":"x","primaryStyleId":8100,"subStyleId":8300,"perkIds":[18446744073709551615]}})",
      R"({"page":["x",8100,8300]})",
      R"({"page":"x"})",
  };
  for (const char* args : cases) {
    auto reply = f.call("import_runes", args);
    ASSERT_FALSE(reply) << args;
    EXPECT_TRUE(reply.error().starts_with("invalid args `page` for command `import_runes`: ")) << reply.error();
  }
  EXPECT_TRUE(f.requests().empty());
}

}  // namespace
}  // namespace tarnwick::rune_page_import_test
