#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "fs/files.hpp"
#include "support/test_app.hpp"

using namespace tarnwick;
using tarnwick::testing::TempDir;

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
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    return;
  }
  TempDir dir;
  auto path = dir.path() / "f.json";
  ASSERT_TRUE(fs::write_file_via_temp(path, "keep me"));
  ::chmod(dir.path().c_str(), 0500);
  auto r = fs::write_file_via_temp(path, "lost");
  ::chmod(dir.path().c_str(), 0700);
  EXPECT_FALSE(r);
  EXPECT_EQ(fs::read_file(path).value(), "keep me");
}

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
