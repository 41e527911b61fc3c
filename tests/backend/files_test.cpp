/*
 * Tests the file helpers: write_file_via_temp, which writes a temporary beside the target and
 * renames it into place, following links and keeping the file mode; confined_path and
 * is_game_version for cache paths; and the removal of stale temporaries. A temporary is named
 * after its target with ".tmp-" and six letters or digits added, so sweeps and per-write cleanup
 * can tell which file left it and, by its modification time, whether a writer may still own it.
 * touch fixes each file's time so that age checks do not depend on the real clock. The last test
 * shows setup_app sweeping the data and cache folders.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fs/files.hpp"
#include "support/hermetic_config.hpp"
#include "support/test_app.hpp"
#include "support/wait.hpp"

namespace tarnwick::files_test {

using tarnwick::testing::TempDir;
namespace stdfs = std::filesystem;

// The second write replaces the file through a new temporary, yet the 0640 mode set between the
// two writes must survive it, and the folder must end with only the target in it.
TEST(WriteFileViaTemp, ReplacesWholeAndKeepsMode) {
  TempDir dir;
  auto path = dir.path() / "f.json";
  ASSERT_TRUE(fs::write_file_via_temp(path, "first"));
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(fs::write_file_via_temp(path, "second"));
  EXPECT_EQ(fs::read_file(path).value(), "second");
  struct stat st{};
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temp left
}

// Writing through a link must leave the link in place and change the file it resolves to. A
// relative link resolves against the link's own folder, a link to a link is followed to the end,
// and a dangling link creates the file it names.
TEST(WriteFileViaTemp, WritesThroughLinksToTheFileTheyLeadTo) {
  TempDir dir;
  const auto home = dir.path() / "home";
  const auto dotfiles = dir.path() / "dotfiles";
  stdfs::create_directories(home);
  stdfs::create_directories(dotfiles / "app");
  ASSERT_TRUE(fs::write_file(dotfiles / "app" / "real.json", "old"));
  ::chmod((dotfiles / "app" / "real.json").c_str(), 0600);
  struct Case {
    std::string name;
    stdfs::path link_to;  // what the link in `home` holds
    stdfs::path lands_in;
  };
  const Case cases[] = {
      {"relative.json", "../dotfiles/app/real.json", dotfiles / "app" / "real.json"},
      {"chain.json", home / "relative.json", dotfiles / "app" / "real.json"},
      {"dangling.json", "../dotfiles/app/new.json", dotfiles / "app" / "new.json"},
  };
  for (const auto& c : cases) {
    // create_symlink takes the stored target first and then the link's path.
    stdfs::create_symlink(c.link_to, home / c.name);
    ASSERT_TRUE(fs::write_file_via_temp(home / c.name, "through " + c.name)) << c.name;
    EXPECT_TRUE(stdfs::is_symlink(stdfs::symlink_status(home / c.name))) << c.name;
    EXPECT_EQ(stdfs::read_symlink(home / c.name), c.link_to) << c.name;
    EXPECT_EQ(fs::read_file(c.lands_in).value_or("<none>"), "through " + c.name) << c.name;
  }
  // real.json was written twice through links and still keeps its 0600 mode.
  EXPECT_EQ(stdfs::status(dotfiles / "app" / "real.json").permissions(), stdfs::perms(0600));
  // The home folder holds only the three links; the dotfiles folder holds real.json and the
  // new.json created through the dangling link.
  EXPECT_EQ(std::distance(stdfs::directory_iterator(home), {}), 3) << "no temporary beside the links";
  EXPECT_EQ(std::distance(stdfs::directory_iterator(dotfiles / "app"), {}), 2) << "no temporary beside the files";
}

TEST(WriteFileViaTemp, FailedWriteLeavesOldFileWhole) {
  if (::geteuid() == 0) {
    // root ignores folder permissions; a full device stands in for a failed write.
    TempDir dir;
    auto path = dir.path() / "f.json";
    ASSERT_TRUE(fs::write_file_via_temp(path, "keep me"));
    // A target whose folder does not exist fails before anything is touched.
    EXPECT_FALSE(fs::write_file_via_temp(dir.path() / "missing" / "f.json", "x"));
    // Renaming over a directory fails after the temp was written: it must be removed.
    std::filesystem::create_directory(dir.path() / "d");
    EXPECT_FALSE(fs::write_file_via_temp(dir.path() / "d", "x"));
    EXPECT_EQ(fs::read_file(path).value(), "keep me");
    // Only f.json and the directory d remain, so the temporary written before the failed rename
    // was removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    return;
  }
  // A folder with mode 0500 allows no new temporary to be created, so the write must fail before
  // the old file is touched.
  TempDir dir;
  auto path = dir.path() / "f.json";
  ASSERT_TRUE(fs::write_file_via_temp(path, "keep me"));
  ::chmod(dir.path().c_str(), 0500);
  auto r = fs::write_file_via_temp(path, "lost");
  ::chmod(dir.path().c_str(), 0700);
  EXPECT_FALSE(r);
  EXPECT_EQ(fs::read_file(path).value(), "keep me");
}

// Each segment must be non-empty, must not be "." or "..", and may contain no slash, space or
// non-ASCII character; 129 characters is too long. The accepted segments are joined under the
// base. A game version is two to four dot-separated numeric parts with nothing else.
TEST(CachePaths, StayInsideTheirBase) {
  struct Case {
    std::string segment;
    bool ok;
  };
  const Case cases[] = {{"EUW1_123.json", true}, {"14.23.1", true}, {"..", false}, {".", false}, {"", false},
                        {"a/b", false},          {"/etc", false},   {"a b", false}, {"ä", false}, {std::string(129, 'a'), false}};
  for (const auto& c : cases) EXPECT_EQ(fs::confined_path("/base", {"x", c.segment}).has_value(), c.ok) << c.segment;
  EXPECT_EQ(fs::confined_path("/base", {"matches", "NA1_1.json"}).value(), "/base/matches/NA1_1.json");

  for (auto v : {"14.23.1", "15.1", "1.2.3.4"}) EXPECT_TRUE(fs::is_game_version(v)) << v;
  for (auto v : {"14", "14.", ".1", "14.a.1", "lolpatch_3.7", "1.2.3.4.5", "../14.1"}) EXPECT_FALSE(fs::is_game_version(v)) << v;
}

namespace {

// Creates any missing parent folders, then sets the modification time to the given value so that
// age checks do not depend on how long the test takes.
void touch(const stdfs::path& path, stdfs::file_time_type written) {
  stdfs::create_directories(path.parent_path());
  ASSERT_TRUE(fs::write_file(path, "x"));
  stdfs::last_write_time(path, written);
}

}  // namespace

// The cutoff is one minute ago: "old" files are five minutes old, and "now" files are newer than
// the cutoff, so they are kept. A name counts only with a non-empty target before ".tmp-" and
// exactly six letters or digits after it, so a leading ".tmp-", seven characters, an underscore or
// a suffix all keep the file.
TEST(StaleTempFiles, OnlyOurOldTemporariesGo) {
  TempDir dir;
  const auto now = stdfs::file_time_type::clock::now();
  const auto cutoff = now - std::chrono::minutes(1);
  const auto old = now - std::chrono::minutes(5);
  struct Case {
    std::string path;
    bool old;
    bool goes_flat;       // swept from the folder itself
    bool goes_recursive;  // swept with its sub-folders
  };
  const Case cases[] = {
      {"settings.json.tmp-a1B2c3", true, true, true},
      {"settings.json.tmp-Zz9000", false, false, false},  // a writer may still own it
      {"settings.json", true, false, false},
      {".tmp-a1B2c3", true, false, false},            // no target name before it
      {"notes.tmp-a1B2c3d", true, false, false},      // not mkstemp's six
      {"notes.tmp-a1_2c3", true, false, false},
      {"notes.tmp-a1B2c3.bak", true, false, false},
      {"api/0123.json.tmp-QWERTY", true, false, true},
      {"ddragon/15.1.1/data.json.tmp-000000", true, false, true},
  };
  for (const auto& c : cases) touch(dir.path() / c.path, c.old ? old : now);
  // Named like ours but not a file we write: a folder and a link.
  stdfs::create_directory(dir.path() / "d.json.tmp-abcdef");
  stdfs::last_write_time(dir.path() / "d.json.tmp-abcdef", old);
  stdfs::create_symlink(dir.path() / "settings.json", dir.path() / "link.json.tmp-abcdef");

  // The count is the number of files removed. The flat sweep reaches only the top-level match, and
  // the recursive one then finds the two in subfolders.
  EXPECT_EQ(fs::remove_stale_temp_files(dir.path(), false, cutoff), 1u);
  for (const auto& c : cases) EXPECT_EQ(stdfs::exists(dir.path() / c.path), !c.goes_flat) << c.path;
  EXPECT_EQ(fs::remove_stale_temp_files(dir.path(), true, cutoff), 2u);
  for (const auto& c : cases) EXPECT_EQ(stdfs::exists(dir.path() / c.path), !c.goes_recursive) << c.path;
  // A directory or a link with a matching name is never removed.
  EXPECT_TRUE(stdfs::is_directory(dir.path() / "d.json.tmp-abcdef"));
  EXPECT_TRUE(stdfs::is_symlink(dir.path() / "link.json.tmp-abcdef"));

  // A folder that does not exist yields zero instead of an error.
  EXPECT_EQ(fs::remove_stale_temp_files(dir.path() / "missing", true, cutoff), 0u);
}

// Folders that are not ours (an export folder, a linked file's real folder)
// have no sweep: each write clears the temporaries a killed write of the
// same file left there, and nothing else.
TEST(StaleTempFiles, AWriteRemovesItsOwnOldTemporaries) {
  // settings.json in home is a link into dotfiles, so the write through it must clean up beside
  // real.json, not beside the link. Only old temporaries of the same target go; fresh ones and
  // those of other files stay.
  TempDir dir;
  const auto exports = dir.path() / "exports";
  const auto home = dir.path() / "home";
  const auto dotfiles = dir.path() / "dotfiles";
  stdfs::create_directories(home);
  stdfs::create_symlink("../dotfiles/real.json", home / "settings.json");
  const auto now = stdfs::file_time_type::clock::now();
  const auto old = now - std::chrono::minutes(5);
  struct Left {
    stdfs::path path;
    bool old;
    bool goes;
  };
  const Left left[] = {
      {exports / "backup.json.tmp-k1LLed", true, true},
      {exports / "backup.json.tmp-wr1t1n", false, false},  // a write may still own it
      {exports / "other.json.tmp-k1LLed", true, false},    // another file's
      {dotfiles / "real.json.tmp-k1LLed", true, true},
      {dotfiles / "real.json.tmp-wr1t1n", false, false},
      {dotfiles / "other.json.tmp-k1LLed", true, false},
  };
  for (const auto& l : left) touch(l.path, l.old ? old : now);

  // The exports folder exists only because touch created it for the temporaries left there.
  ASSERT_TRUE(fs::write_file_via_temp(exports / "backup.json", "exported"));
  ASSERT_TRUE(fs::write_file_via_temp(home / "settings.json", "saved"));
  for (const auto& l : left) EXPECT_EQ(stdfs::exists(l.path), !l.goes) << l.path;
  EXPECT_EQ(fs::read_file(dotfiles / "real.json").value_or("<none>"), "saved");
  EXPECT_TRUE(stdfs::is_symlink(stdfs::symlink_status(home / "settings.json")));
}

// Each case gets a new TempDir with a "case" folder and a sibling "other" folder, and creates its
// links inside "case". The loop through another folder places its second link in "other" through
// "..", which is why both folders are counted.
TEST(WriteFileViaTemp, ALoopOrOverlongChainOfLinksFailsAndLeavesEveryLink) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it holds; the write goes to the first
    bool fails;
  };
  // chain(3) gives l0 to l1, l1 to l2 and l2 to real.json. real.json never exists beforehand, so a
  // chain that resolves ends dangling and the write creates the file.
  auto chain = [](int links) {
    std::vector<std::pair<std::string, std::string>> out;
    for (int n = 0; n < links; ++n)
      out.emplace_back("l" + std::to_string(n), n + 1 < links ? "l" + std::to_string(n + 1) : "real.json");
    return out;
  };
  const Case cases[] = {
      {"self-loop", {{"settings.json", "settings.json"}}, true},
      {"two-link loop", {{"settings.json", "loop_b"}, {"loop_b", "settings.json"}}, true},
      {"loop through another folder",
       {{"settings.json", "../other/x.json"}, {"../other/x.json", "../case/settings.json"}},
       true},
      {"chain of 41", chain(41), true},
      {"chain of 40", chain(40), false},  // the kernel's own limit still resolves
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto folder = dir.path() / "case";
    stdfs::create_directories(folder);
    stdfs::create_directories(dir.path() / "other");
    for (const auto& [link, to] : c.links) stdfs::create_symlink(to, folder / link);

    auto written = fs::write_file_via_temp(folder / c.links.front().first, "new");
    if (c.fails) {
      // The failure text is the system's message for a link loop, whether the links form a cycle
      // or a chain that is too long.
      EXPECT_EQ(written ? "<written>" : written.error(), "Too many levels of symbolic links") << c.name;
    } else {
      EXPECT_TRUE(written) << c.name << ": " << (written ? "" : written.error());
      EXPECT_EQ(fs::read_file(folder / "real.json").value_or("<none>"), "new") << c.name;
    }
    for (const auto& [link, to] : c.links) {
      std::error_code ec;  // a plain file in a link's place reads as no link
      EXPECT_EQ(stdfs::read_symlink(folder / link, ec), to) << c.name << ": " << link;
    }
    const auto files = std::distance(stdfs::directory_iterator(folder), {}) +
                       std::distance(stdfs::directory_iterator(dir.path() / "other"), {});
    // On success real.json is the only file added to the links; on failure nothing is added, so no
    // temporary is left in either folder.
    EXPECT_EQ(files, static_cast<std::ptrdiff_t>(c.links.size()) + (c.fails ? 0 : 1)) << c.name << ": no temporary";
  }
}

// run_setup false leaves the folders created but not yet swept. One old temporary sits in the data
// folder and one in a cache subfolder, beside a fresh one that must stay.
TEST(StaleTempFiles, SetUpSweepsTheDataAndCacheFolders) {
  tarnwick::testing::TestApp t(tarnwick::testing::hermetic_config(), /*run_setup=*/false);
  const auto folders = t.data_folders();
  const auto now = stdfs::file_time_type::clock::now();
  const auto old = now - std::chrono::minutes(5);
  const stdfs::path left[] = {folders.data / "settings.json.tmp-k1LLed",
                              folders.cache / "matches" / "EUW1_1.json.tmp-k1LLed"};
  for (const auto& path : left) touch(path, old);
  const auto fresh = folders.data / "settings.json.tmp-wr1t1n";
  touch(fresh, now);

  ASSERT_TRUE(setup_app(t.app(), folders));
  // The test polls because the sweep may still be running after setup_app returns.
  EXPECT_TRUE(tarnwick::testing::wait_until([&] { return !stdfs::exists(left[0]) && !stdfs::exists(left[1]); }));
  EXPECT_TRUE(stdfs::exists(fresh));
}

}  // namespace tarnwick::files_test
