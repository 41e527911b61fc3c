// The preset commands through the dispatcher: rune_presets.json byte for
// byte, stored order, the checks and their order, a damaged file set aside.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "fs/files.hpp"
#include "imports/presets.hpp"
#include "support/imports_fixture.hpp"

namespace tarnwick::presets_test {
namespace {

using testing::ImportsFixture;
namespace stdfs = std::filesystem;

// Nine perk ids: six runes, then three stat shards in rows 1 to 3. A later case swaps the seventh
// for 5001 to reach the row-1 shard error.
constexpr const char* kPerks = "[8112,8126,8138,8135,8306,8313,5008,5008,5011]";

// Builds the save_preset arguments. An empty id asks for a new preset. name and items are pasted
// into the JSON as they are, so callers write JSON escapes such as "\\t" and pass items as raw
// JSON ("null" for none).
std::string preset(const std::string& id, std::int64_t champion, const std::string& name,
                   const std::string& items = "null", const char* perks = kPerks) {
  return R"({"preset":{"id":")" + id + R"(","championId":)" + std::to_string(champion) + R"(,"name":")" + name +
         R"(","primaryStyleId":8100,"subStyleId":8300,"perkIds":)" + perks + R"(,"items":)" + items + "}}";
}

// The stored form of one preset, as the pretty writer lays it out.
std::string stored(const std::string& id, std::int64_t champion, const std::string& name,
                   const std::string& items = "null") {
  // The pretty writer's layout: two-space steps, keys in this order, one array element per line,
  // and the items text spliced in already indented.
  return "  {\n    \"id\": \"" + id + "\",\n    \"championId\": " + std::to_string(champion) + ",\n    \"name\": \"" +
         name +
         "\",\n    \"primaryStyleId\": 8100,\n    \"subStyleId\": 8300,\n    \"perkIds\": [\n      8112,\n      8126,\n"
         "      8138,\n      8135,\n      8306,\n      8313,\n      5008,\n      5008,\n      5011\n    ],\n"
         "    \"items\": " + items + "\n  }";
}

class PresetsTest : public ::testing::Test {
 protected:
  // All three helpers work on rune_presets.json in the app's data directory. file_text answers
  // "(none)" when the file cannot be read.
  stdfs::path file() const { return f.app->data_dir() / "rune_presets.json"; }
  std::string file_text() const { return fs::read_file(file()).value_or("(none)"); }
  // Lists, sorted, the names in the data directory that start with "rune_presets", so tests see
  // set-aside copies and any leftover temporaries.
  std::vector<std::string> folder() const {
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(f.app->data_dir()))
      if (entry.path().filename().string().starts_with("rune_presets")) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
  }

  ImportsFixture f;
};

TEST_F(PresetsTest, SavesInStoredOrderAndReplacesInPlace) {
  EXPECT_EQ(f.call("list_presets", R"({"championId":103})"), "[]");
  // The first id comes from the fixture's starting wall clock. The name is trimmed of spaces and
  // of the tab that the JSON escape decodes to.
  EXPECT_EQ(f.call("save_preset", preset("", 103, "  Burst\\t")),
            R"({"id":"1700000000123456700","championId":103,"name":"Burst","primaryStyleId":8100,"subStyleId":8300,)"
            R"("perkIds":[8112,8126,8138,8135,8306,8313,5008,5008,5011],"items":null})");
  // The id keeps the clock in nanoseconds, cut to a multiple of 100. So ...000000050 ns becomes id
  // 1700000001000000000, as the file below shows.
  f.wall_ns->store(1'700'000'001'000'000'050);
  // Duplicate item ids (3006 twice) are stored as given.
  ASSERT_TRUE(f.call("save_preset", preset("", 62, "Wukong", R"({"starter":[1001],"boots":[],"core":[3006,3006],"situational":[]})")));
  f.wall_ns->store(1'700'000'002'000'000'000);
  ASSERT_TRUE(f.call("save_preset", preset("", 103, "Poke")));
  const std::string wukong_items =
      "{\n      \"starter\": [\n        1001\n      ],\n      \"boots\": [],\n      \"core\": [\n        3006,\n"
      "        3006\n      ],\n      \"situational\": []\n    }";
  EXPECT_EQ(file_text(), "[\n" + stored("1700000000123456700", 103, "Burst") + ",\n" +
                             stored("1700000001000000000", 62, "Wukong", wukong_items) + ",\n" +
                             stored("1700000002000000000", 103, "Poke") + "\n]");
  // list_presets filters by champion and answers compact JSON, unlike the pretty file.
  EXPECT_TRUE(f.call("list_presets", R"({"championId":62})")
                  .value()
                  .starts_with(R"([{"id":"1700000001000000000","championId":62,"name":"Wukong",)"));

  // Replacing keeps the place, whatever the champion was.
  EXPECT_TRUE(f.call("save_preset", preset("1700000000123456700", 62, "Burst two")));
  // Burst moved from champion 103 to 62 and kept its first place in the file, rather than being
  // appended.
  EXPECT_EQ(file_text(), "[\n" + stored("1700000000123456700", 62, "Burst two") + ",\n" +
                             stored("1700000001000000000", 62, "Wukong", wukong_items) + ",\n" +
                             stored("1700000002000000000", 103, "Poke") + "\n]");
  auto listed = f.call("list_presets", R"({"championId":62})").value();
  // Listing follows stored order, so the replaced Burst two, stored first, comes before Wukong.
  EXPECT_LT(listed.find("Burst two"), listed.find("Wukong"));

  const auto before = file_text();
  // Saving under an id that is not stored fails and leaves the file byte for byte as it was.
  // Deleting an unknown id answers null and changes nothing either.
  EXPECT_EQ(f.call("save_preset", preset("17", 103, "Gone")).error(), "That preset no longer exists.");
  EXPECT_EQ(file_text(), before);
  EXPECT_EQ(f.call("delete_preset", R"({"id":"17"})"), "null");
  EXPECT_EQ(file_text(), before);
  EXPECT_EQ(f.call("delete_preset", R"({"id":"1700000001000000000"})"), "null");
  EXPECT_EQ(file_text(), "[\n" + stored("1700000000123456700", 62, "Burst two") + ",\n" +
                             stored("1700000002000000000", 103, "Poke") + "\n]");
  // After all these writes, nothing is left beside the file: no temporary and no set-aside copy.
  EXPECT_EQ(folder(), std::vector<std::string>{"rune_presets.json"});
}

TEST_F(PresetsTest, ChecksRunInOrderAndAFailedCheckWritesNothing) {
  std::string sixty, sixty_one;
  // Sixty two-byte characters are 60 characters but 120 bytes, and they are accepted, so the name
  // limit counts characters. One more letter makes 61 and is refused.
  for (int i = 0; i < 60; ++i) sixty += "\xC3\xA9";
  sixty_one = sixty + "e";
  struct Case {
    std::string args;
    const char* error;  // null: saved
  } cases[] = {
      {preset("", 103, sixty), nullptr},
      {preset("", 999999, "Unknown champion"), nullptr},
      {preset("", 103, sixty_one), "Give the preset a name (up to 60 characters)."},
      {preset("", 103, " \\u3000\\n"), "Give the preset a name (up to 60 characters)."},
      {preset("", 103, "x", R"({"starter":[7777],"boots":[1001,1001,1001,1001],"core":[],"situational":[]})"),
       "Starter: unknown item 7777."},
      {preset("", 103, "x", R"({"starter":[1001],"boots":[1001,1001,1001,1001],"core":[],"situational":[]})"),
       "Boots: at most 3 items."},
      {preset("", 103, "", R"({"starter":[1,2,3,4,5,6,7],"boots":[],"core":[],"situational":[]})",
              "[8112,8126,8138,8135,8306,8313,5001,5008,5011]"),
       "Pick a stat shard in row 1."},
      {preset("", 103, "", R"({"starter":[1,2,3,4,5,6,7],"boots":[],"core":[],"situational":[]})"),
       "Starter: at most 6 items."},
      {preset("", 103, "x", R"({"starter":[],"boots":[],"core":[],"situational":[1001,1001,1001,1001,1001,1001,1001,)"
                            R"(1001,1001,1001,1001,1001,1001]})"),
       "Situational: at most 12 items."},
  };
  // Each refused save must leave the file exactly as before. The rows also fix the order of
  // checks: the unknown starter item is reported before the boots count; the bad shard beats the
  // empty name; and the starter limit of 6 beats the empty name too. The listed limits are starter
  // 6, boots 3 and situational 12.
  for (const auto& c : cases) {
    auto before = file_text();
    auto reply = f.call("save_preset", c.args);
    if (c.error) {
      EXPECT_EQ(reply.error(), c.error) << c.args;
      EXPECT_EQ(file_text(), before);
    } else {
      EXPECT_TRUE(reply) << reply.error();
    }
  }
  // The preset for champion 999999 was stored, so champions are not checked against a list.
  EXPECT_EQ(f.call("list_presets", R"({"championId":999999})").value().substr(0, 40),
            R"([{"id":"1700000000123456700","championId)");
}

// A stored preset with no "items", an unknown "future" key and a one-element perkIds still reads.
// The unknown key is dropped, missing items read as null, and the perks are not checked on read.
TEST_F(PresetsTest, ReadsWhatTheFileHoldsAndSetsADamagedFileAside) {
  // Presets without an "items" key read as presets without items.
  ASSERT_TRUE(fs::write_file(file(), R"([{"id":"5","championId":103,"name":"Old","primaryStyleId":8100,)"
                                     R"("subStyleId":8300,"perkIds":[1],"future":true}])"));
  EXPECT_EQ(f.call("list_presets", R"({"championId":103})"),
            R"([{"id":"5","championId":103,"name":"Old","primaryStyleId":8100,"subStyleId":8300,"perkIds":[1],)"
            R"("items":null}])");

  // Three kinds of damage: trailing text, a string field holding a number, and an object instead
  // of a list. Each lists as empty. The next change, even deleting an unknown id, copies the
  // damaged bytes to a name ending in the wall clock in milliseconds, then writes "[]".
  for (const char* damaged : {"[] trailing", R"([{"id":5}])", "{\"not\":\"a list\"}"}) {
    ASSERT_TRUE(fs::write_file(file(), damaged));
    EXPECT_EQ(f.call("list_presets", R"({"championId":103})"), "[]");
    EXPECT_EQ(f.call("delete_preset", R"({"id":"5"})"), "null");
    EXPECT_EQ(file_text(), "[]");
    EXPECT_EQ(fs::read_file(f.app->data_dir() / "rune_presets.json.bad-1700000000123").value(), damaged);
    EXPECT_EQ(folder(), (std::vector<std::string>{"rune_presets.json", "rune_presets.json.bad-1700000000123"}));
    // Frees the aside name for the next damaged text, so the folder check stays exact.
    stdfs::remove(f.app->data_dir() / "rune_presets.json.bad-1700000000123");
  }

  // A change that cannot set the damaged file aside leaves it in place.
  ASSERT_TRUE(fs::write_file(file(), "damaged"));
  // A non-empty directory takes the aside name, so setting the file aside fails. The save is then
  // refused and the damaged file is left as it was.
  stdfs::create_directories(f.app->data_dir() / "rune_presets.json.bad-1700000000123" / "occupied");
  auto refused = f.call("save_preset", preset("", 103, "New"));
  EXPECT_TRUE(refused.error().starts_with("Couldn't save presets: ")) << refused.error();
  EXPECT_EQ(file_text(), "damaged");
}

// The damaged file is kept under a second name before the new list replaces
// it, never moved away: through a link (presets kept in a dotfiles folder)
// the aside name holds the damaged bytes and the link stays where it was.
TEST_F(PresetsTest, ALinkedDamagedFileIsKeptAsideAndTheLinkStays) {
  testing::TempDir dotfiles;
  const auto kept = dotfiles.path() / "presets.json";
  ASSERT_TRUE(fs::write_file(kept, "damaged"));
  // The data file is a symlink into another folder.
  stdfs::create_symlink(kept, file());

  ASSERT_TRUE(f.call("save_preset", preset("", 103, "New")));
  const auto aside = f.app->data_dir() / "rune_presets.json.bad-1700000000123";
  // The aside name holds a plain file with the damaged bytes, not the moved link.
  EXPECT_FALSE(stdfs::is_symlink(stdfs::symlink_status(aside)));
  EXPECT_EQ(fs::read_file(aside).value_or("(none)"), "damaged");
  EXPECT_TRUE(stdfs::is_symlink(stdfs::symlink_status(file())));
  EXPECT_TRUE(file_text().starts_with("[\n  {\n    \"id\": \"1700000000123456700\"")) << file_text();
  // The link stays in place, and the new list is written through it into the linked file.
  EXPECT_EQ(fs::read_file(kept).value_or("(none)"), file_text());
}

// While alive, files of this process cannot grow past `bytes` (a full disk
// in small): a write past it fails with EFBIG instead of a signal.
class FileSizeLimit {
 public:
  // SIGXFSZ is ignored before the limit drops, so a write past it returns EFBIG instead of killing
  // the test process. The destructor puts back both the old limit and the old handler.
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    // Only the soft limit is lowered. Since the hard limit is untouched, the destructor's
    // setrlimit can raise the soft limit back.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = SIG_DFL;
};

TEST_F(PresetsTest, ADamagedFileStaysInPlaceUntilTheNewListIsWritten) {
  ASSERT_TRUE(fs::write_file(file(), "damaged"));
  Reply refused;
  {
    // The new list in its pretty form is far longer than 64 bytes, so writing it fails. The limit
    // is lifted when this scope closes, before anything is checked.
    FileSizeLimit full(64);
    refused = f.call("save_preset", preset("", 103, "New"));
  }
  EXPECT_TRUE(refused.error().starts_with("Couldn't save presets: ")) << refused.error();
  EXPECT_EQ(file_text(), "damaged");
  // The failed write kept the damaged file where it was, made no aside copy, and left no
  // temporary.
  EXPECT_EQ(folder(), std::vector<std::string>{"rune_presets.json"}) << "nothing set aside, no temporary";

  // With the limit lifted, the same save succeeds and only now sets the damaged file aside.
  ASSERT_TRUE(f.call("save_preset", preset("", 103, "New")));
  EXPECT_EQ(folder(), (std::vector<std::string>{"rune_presets.json", "rune_presets.json.bad-1700000000123"}));
}

TEST_F(PresetsTest, AFailedWriteLeavesNoTemporaryFile) {
  // With no file yet, even a delete that removes nothing writes an empty list.
  EXPECT_EQ(f.call("delete_preset", R"({"id":"x"})"), "null");  // no file yet: an empty list is written
  EXPECT_EQ(file_text(), "[]");
  stdfs::remove(file());
  // A non-empty directory at the file's path makes the final rename fail. The temporary written
  // before that rename must be removed.
  stdfs::create_directories(file() / "in the way");  // the rename over it fails
  auto refused = f.call("save_preset", preset("", 103, "New"));
  EXPECT_TRUE(refused.error().starts_with("Couldn't save presets: ")) << refused.error();
  EXPECT_EQ(folder(), std::vector<std::string>{"rune_presets.json"});
  EXPECT_EQ(f.call("list_presets", R"({"championId":103})"), "[]");
}

TEST(PresetIds, CountHundredsOfNanoseconds) {
  using std::chrono::system_clock;
  // 1'700'000'000'123'456'789 ns has its last two digits zeroed, giving "...700". A time before
  // the epoch gives "0".
  EXPECT_EQ(preset_id(system_clock::time_point(std::chrono::nanoseconds(1'700'000'000'123'456'789))),
            "1700000000123456700");
  EXPECT_EQ(preset_id(system_clock::time_point(std::chrono::nanoseconds(-5))), "0");
}

}  // namespace
}  // namespace tarnwick::presets_test
