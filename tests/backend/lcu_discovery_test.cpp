// Finding the League client: the lockfile, the install folder under Wine,
// and the watcher that wakes the supervisor.
#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <chrono>
#include <fstream>
#include <thread>

#include "lcu/install_dir.hpp"
#include "lcu/lockfile.hpp"
#include "lcu/supervisor.hpp"
#include "lcu/wake_channel.hpp"
#include "lcu/wine_paths.hpp"
#include "platform/folder_watch.hpp"
#include "platform/process_list.hpp"
#include "runtime/runtime.hpp"
#include "support/test_app.hpp"
#include "support/wait.hpp"

namespace tarnwick::lcu_discovery_test {
namespace {

namespace stdfs = std::filesystem;
using testing::TempDir;
using namespace std::chrono_literals;
using namespace std::string_literals;

// Parent folders are created first. Writing in binary keeps embedded NULs and CR LF line ends
// exactly as given.
void write(const stdfs::path& path, std::string_view bytes) {
  stdfs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Fields are split at colons. The third is the port and the fourth feeds the Basic header, so
// equal fourth fields give equal headers. The port must be 1 to 65535; a plus sign is allowed, but
// spaces, signs below zero and empty text are not.
TEST(Lockfile, ReadsPortAndBuildsTheBasicHeader) {
  struct Case {
    const char* text;
    std::optional<std::uint16_t> port;
    const char* authorization;
  };
  const Case cases[] = {
      {"LeagueClient:1234:51234:Zm9v:https", 51234, "Basic cmlvdDpabTl2"},
      {"LeagueClient:1234:51234:Zm9v:https\r\n", 51234, "Basic cmlvdDpabTl2"},  // line end ignored
      {"a:b:1:pw", 1, "Basic cmlvdDpwdw=="},                                     // exactly four fields
      {"a:b:+8080:pw:x:y", 8080, "Basic cmlvdDpwdw=="},                          // plus sign; extra fields unread
      {"a:b:65535::", 65535, "Basic cmlvdDo="},                                  // empty password
      {"a:b:80", std::nullopt, ""},                                              // three fields
      {"a:b:65536:pw", std::nullopt, ""},
      {"a:b:-1:pw", std::nullopt, ""},
      {"a:b:80 :pw", std::nullopt, ""},
      {"a:b::pw", std::nullopt, ""},
      {"a:b:0:pw", std::nullopt, ""},  // port 0 cannot be connected to
      {"", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    auto connection = parse_lockfile(c.text);
    // Parse success must match the table before the port is read.
    ASSERT_EQ(connection.has_value(), c.port.has_value()) << c.text;
    if (!connection) continue;
    EXPECT_EQ(connection->port, *c.port) << c.text;
    EXPECT_EQ(connection->authorization, c.authorization) << c.text;
  }
}

// The folder's "lockfile" is read on every call, so a rewritten file shows at once. A missing file
// or one that is not UTF-8 gives no connection.
TEST(Lockfile, IsReadAfreshFromTheInstallFolder) {
  TempDir dir;
  EXPECT_FALSE(read_lockfile(dir.path()));
  write(dir.path() / "lockfile", "LeagueClient:9:4000:secret:https\n");
  ASSERT_TRUE(read_lockfile(dir.path()));
  EXPECT_EQ(read_lockfile(dir.path())->port, 4000);
  write(dir.path() / "lockfile", "LeagueClient:9:4001:\xff\xfe:https");  // not UTF-8
  EXPECT_FALSE(read_lockfile(dir.path()));
}

// C: maps to the prefix's drive_c. Other letters map through the prefix's dosdevices links.
// Components are matched to existing folders ignoring case and returned in their on-disk spelling,
// and a trailing slash is dropped.
TEST(WinePaths, MapsDrivesThroughThePrefixIgnoringCase) {
  TempDir dir;
  stdfs::path prefix = dir.path() / "prefix";
  stdfs::create_directories(prefix / "drive_c" / "Riot Games" / "League of Legends");
  stdfs::create_directories(dir.path() / "games");
  stdfs::create_directories(prefix / "dosdevices");
  stdfs::create_directory_symlink(dir.path() / "games", prefix / "dosdevices" / "d:");

  EXPECT_EQ(map_windows_path("C:\\Riot Games\\League of Legends", prefix),
            prefix / "drive_c" / "Riot Games" / "League of Legends");
  EXPECT_EQ(map_windows_path("c:/riot games/LEAGUE OF LEGENDS/", prefix),
            prefix / "drive_c" / "Riot Games" / "League of Legends");
  // The mapped path keeps the d: link rather than resolving it.
  EXPECT_EQ(map_windows_path("D:\\x", prefix), prefix / "dosdevices" / "d:" / "x");
  EXPECT_FALSE(map_windows_path("relative\\path", prefix));
  // "C:" with no separator after it is drive-relative and is refused like a relative path.
  EXPECT_FALSE(map_windows_path("C:drive-relative", prefix));
}

// ".." never climbs above the drive root, and "." is skipped. For example, "C:\..\..\..\etc" maps
// to drive_c/etc, and a missing folder is still added before a later ".." removes it.
TEST(WinePaths, DotDotStopsAtTheDriveRootAndLongTextIsNoPath) {
  TempDir dir;
  const stdfs::path prefix = dir.path() / "prefix";
  const stdfs::path install = prefix / "drive_c" / "Riot Games" / "League of Legends";
  stdfs::create_directories(install);
  struct Case {
    std::string windows;
    stdfs::path mapped;
  };
  const Case cases[] = {
      {"C:\\..\\..\\..\\etc", prefix / "drive_c" / "etc"},
      {"C:/../etc/passwd", prefix / "drive_c" / "etc" / "passwd"},
      {"C:\\riot games\\..\\..\\RIOT GAMES\\.\\league of legends", install},
      {"C:\\Missing\\..\\Riot Games\\League of Legends\\..\\..", prefix / "drive_c"},
      {"D:\\..\\x", prefix / "dosdevices" / "d:" / "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(map_windows_path(c.windows, prefix), c.mapped) << c.windows;

  // Up to the length of any openable path it maps, below a missing folder
  // without asking the disk again; past it, it is no path.
  std::string deep = "C:\\Riot Games";
  stdfs::path expected = prefix / "drive_c" / "Riot Games";
  // The text starts at 13 bytes and grows by 2 while it stays within 4096, stopping at 4095 bytes.
  // It maps, while one more "\a" (4097 bytes) does not.
  while (deep.size() + 2 <= 4096) {
    deep += "\\a";
    expected /= "a";
  }
  EXPECT_EQ(map_windows_path(deep, prefix), expected);
  EXPECT_FALSE(map_windows_path(deep + "\\a", prefix));
  // 32 KiB of separators are refused even though they would collapse to the drive root.
  EXPECT_FALSE(map_windows_path("C:" + std::string(32 * 1024, '\\'), prefix));
}

// A folder laid out like /proc and a Wine prefix with an installed client.
class InstallDirTest : public ::testing::Test {
 protected:
  // The fixture sets up a fake process folder with no processes, the current user's id, and two
  // separate prefixes. Only the client's prefix holds an installed folder; the program's own
  // prefix holds none.
  void SetUp() override {
    install = prefix() / "drive_c" / "Riot Games" / "League of Legends";
    stdfs::create_directories(install);
    sources.proc_root = dir.path() / "proc";
    sources.uid = platform::current_user_id();
    sources.wine_prefix = dir.path() / "own-prefix";
    stdfs::create_directories(sources.proc_root);
  }
  stdfs::path prefix() const { return dir.path() / "client-prefix"; }
  void add_process(long pid, std::string_view cmdline, std::string_view environ) {
    write(sources.proc_root / std::to_string(pid) / "cmdline", cmdline);
    write(sources.proc_root / std::to_string(pid) / "environ", environ);
  }
  // The "s" literals keep the NUL separators that /proc environ files use. The client's WINEPREFIX
  // is the second entry.
  std::string prefix_env() const { return "HOME=/nowhere\0WINEPREFIX="s + prefix().string() + "\0"s; }

  TempDir dir;
  stdfs::path install;
  InstallDirSources sources;
};

TEST_F(InstallDirTest, FindsARunningClientThroughItsWinePrefix) {
  add_process(7, "/usr/bin/bash\0"s, "");
  add_process(12, "C:\\Riot Games\\League of Legends\\LeagueClientUxRender.exe\0"s, prefix_env());
  // The executable name is matched ignoring case. Only the first NUL-separated field is the path;
  // later arguments are not part of it.
  add_process(30, "C:\\Riot Games\\League of Legends\\leagueclientux.EXE\0--app-port=1\0"s, prefix_env());
  EXPECT_EQ(find_league_install_dir(sources), install);
}

TEST_F(InstallDirTest, TrustsOnlyProcessesOfTheSameUser) {
  add_process(30, "C:\\Riot Games\\League of Legends\\LeagueClientUx.exe\0"s, prefix_env());
  sources.uid = platform::current_user_id() + 1;
  // With a different user id, the client's process is not used, so its folder is not returned.
  EXPECT_NE(find_league_install_dir(sources), install);
}

TEST_F(InstallDirTest, SkipsAClientWhoseFolderIsMissingAndFallsBackToTheDefault) {
  add_process(30, "C:\\Elsewhere\\LeagueClient.exe\0"s, prefix_env());
  add_process(31, "C:\\Riot Games\\League of Legends\\LeagueClient.exe.bak\0"s, prefix_env());
  // The default under the program's own prefix is returned even though SetUp never creates it.
  EXPECT_EQ(find_league_install_dir(sources),
            sources.wine_prefix / "drive_c" / "Riot Games" / "League of Legends");
}

TEST_F(InstallDirTest, ReadsTheProductSettingsLineByLine) {
  stdfs::path games = sources.wine_prefix / "drive_c" / "Games" / "LoL";
  stdfs::create_directories(games);
  write(sources.wine_prefix / "drive_c" / "ProgramData" / "Riot Games" / "Metadata" / "league_of_legends.live" /
            "league_of_legends.live.product_settings.yaml",
        "product_install_root: \"C:/\"\r\n"
        "Product_Install_Full_Path: \"C:/Wrong\"\r\n"
        "  product_install_full_path: \"C:/Missing\"  \r\n"
        "  product_install_full_path:   \"C:/Games/LoL\"   \r\n");
  // Only the exactly lower-case key is read from each line. Spaces, quotes and CR are trimmed from
  // the value, lines whose folder is missing are passed over, and only the last line here names an
  // existing folder.
  EXPECT_EQ(find_league_install_dir(sources), games);
}

TEST_F(InstallDirTest, ConfiguredAndEnvironmentFoldersComeFirst) {
  add_process(30, "C:\\Riot Games\\League of Legends\\LeagueClientUx.exe\0"s, prefix_env());
  sources.env_dir = "/from/env";
  // The environment folder wins over a running client, and the configured folder wins over both.
  // Neither has to exist.
  EXPECT_EQ(find_league_install_dir(sources), "/from/env");
  sources.configured = "/from/config";
  EXPECT_EQ(find_league_install_dir(sources), "/from/config");
}

TEST(LockfileWatch, WakesOncePerNotificationNamingTheLockfile) {
  boost::asio::io_context io;
  auto wake = WakeChannel::create(io.get_executor());
  // Runs one wait on the io_context until it finishes. restart() is needed because run() has
  // already returned once, which leaves the context stopped.
  auto waits = [&](std::chrono::milliseconds limit) {
    auto result = boost::asio::co_spawn(io, wake->wait(limit), boost::asio::use_future);
    io.restart();
    io.run();
    return result.get();
  };
  lockfile_watch_handler(*wake, fail("lost"));
  // A failed watch and names that only resemble "lockfile" (another case, a suffix, a sub-folder)
  // do not wake the supervisor.
  lockfile_watch_handler(*wake, platform::FolderChange{{"/x/Lockfile", "/x/lockfile.tmp", "/x/sub/"}});
  EXPECT_FALSE(waits(1ms));
  lockfile_watch_handler(*wake, platform::FolderChange{{"/x/other", "/x/lockfile", "/x/lockfile"}});
  EXPECT_TRUE(waits(1ms));
  // drain clears any pending wake, so the next wait runs out.
  wake->drain();
  EXPECT_FALSE(waits(1ms));
}

TEST(FolderWatch, ReportsChangesOfTheFoldersOwnEntries) {
  TempDir dir;
  stdfs::create_directory(dir.path() / "sub");
  std::mutex mutex;
  std::vector<stdfs::path> seen;
  // The callback runs on the watcher's own thread, so seen is guarded by the mutex.
  auto watcher = platform::FolderWatcher::watch(dir.path(), [&](const Result<platform::FolderChange>& change) {
    std::lock_guard lock(mutex);
    if (change) seen.insert(seen.end(), change->paths.begin(), change->paths.end());
  });
  ASSERT_TRUE(watcher) << watcher.error();
  write(dir.path() / "sub" / "lockfile", "ignored: inside a sub-folder");
  write(dir.path() / "lockfile", "x");
  ASSERT_TRUE(testing::wait_until([&] {
    std::lock_guard lock(mutex);
    return std::ranges::find(seen, dir.path() / "lockfile") != seen.end();
  }));
  watcher->reset();
  std::lock_guard lock(mutex);
  // The file written inside the sub-folder never shows up. Only the folder's own entries are
  // reported.
  EXPECT_EQ(std::ranges::count(seen, dir.path() / "sub" / "lockfile"), 0);
  // Watching a folder that does not exist fails at once.
  EXPECT_FALSE(platform::FolderWatcher::watch(dir.path() / "missing", [](const auto&) {}));
}

}  // namespace
}  // namespace tarnwick::lcu_discovery_test
