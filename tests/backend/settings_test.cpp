/*
 * Checks how settings are read, written and rewritten, and how set-up picks its folders.
 * save_settings writes a fixed pretty-printed layout, and load_settings falls back to defaults for
 * any text it cannot use without touching the file. SettingsStore::rewrite applies a change and
 * saves it, building the change again on the newer record when another writer got in first, and
 * commits nothing when the change is declined or the save fails. The set-up tests build a TestApp
 * and check the folders and error texts that setup_app and resolve_data_folders give, and
 * require_identity is checked before and after the identity is set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_state.hpp"
#include "app/guards.hpp"
#include "app/settings/settings.hpp"
#include "app/settings/settings_store.hpp"
#include "app/setup.hpp"
#include "fs/files.hpp"
#include "support/hermetic_config.hpp"
#include "support/test_app.hpp"

namespace tarnwick::settings_test {

using tarnwick::testing::ScopedEnv;
using tarnwick::testing::TempDir;
using tarnwick::testing::TestApp;

namespace {
// Passed as the default server URL, so it appears in every expected record below.
const std::string kUrl = "https://api.tarnwick.gg";
}

TEST(Settings, DefaultRecordIsWrittenByteForByte) {
  TempDir dir;
  auto path = dir.path() / "settings.json";
  ASSERT_TRUE(save_settings(path, make_default_settings(kUrl)));
  // Exact bytes: two-space indent, this key order, nulls written out, and no trailing newline.
  EXPECT_EQ(fs::read_file(path).value(),
            "{\n  \"gameName\": null,\n  \"tagLine\": null,\n  \"platform\": \"na1\",\n  \"puuid\": null,\n"
            "  \"serverUrl\": \"https://api.tarnwick.gg\"\n}");
  EXPECT_EQ(serialize_settings(load_settings(path, kUrl)), serialize_settings(make_default_settings(kUrl)));
}

TEST(Settings, LenientReader) {
  struct Case {
    std::string text;
    std::string expected;  // compact form, or "default"
  };
  const std::string def = serialize_settings(make_default_settings(kUrl));
  // Leading byte-order marks are skipped even when doubled, unknown keys are ignored, and a
  // two-string array is read as name and tag. A null platform, a repeated key, a longer array,
  // empty text, a bare null or string, two documents, or a byte that is not UTF-8 all give the
  // defaults; trailing spaces are accepted.
  const Case cases[] = {
      {"\xEF\xBB\xBF\xEF\xBB\xBF{\"platform\":\"euw1\"}",
       R"({"gameName":null,"tagLine":null,"platform":"euw1","puuid":null,"serverUrl":"https://api.tarnwick.gg"})"},
      {R"({"platform":"euw1"})",
       R"({"gameName":null,"tagLine":null,"platform":"euw1","puuid":null,"serverUrl":"https://api.tarnwick.gg"})"},
      {R"({"platform":null})", def},
      {R"({"gameName":"a","gameName":"b"})", def},
      {R"({"theme":{"dark":[1,2]},"puuid":"p-1"})",
       R"({"gameName":null,"tagLine":null,"platform":"na1","puuid":"p-1","serverUrl":"https://api.tarnwick.gg"})"},
      {R"(["Faker","KR1"])",
       R"({"gameName":"Faker","tagLine":"KR1","platform":"na1","puuid":null,"serverUrl":"https://api.tarnwick.gg"})"},
      {R"(["a","b","na1",null,"x",1])", def},
      {R"({"serverUrl":"http://127.0.0.1:9","gameName":""} )",
       R"({"gameName":"","tagLine":null,"platform":"na1","puuid":null,"serverUrl":"http://127.0.0.1:9"})"},
      {"", def},
      {"null", def},
      {"\"text\"", def},
      {"{} {}", def},
      {"\xFF{}", def},
  };
  TempDir dir;
  auto path = dir.path() / "settings.json";
  for (const auto& c : cases) {
    ASSERT_TRUE(fs::write_file(path, c.text));
    EXPECT_EQ(serialize_settings(load_settings(path, kUrl)), c.expected) << c.text;
    EXPECT_EQ(fs::read_file(path).value(), c.text);  // reading never rewrites the file
  }
  // A missing file is not an error: it reads as the defaults.
  EXPECT_EQ(serialize_settings(load_settings(dir.path() / "missing.json", kUrl)), def);
}

TEST(Settings, FailedSaveNamesTheSystemError) {
  TempDir dir;
  auto r = save_settings(dir.path() / "no-such-folder" / "settings.json", make_default_settings(kUrl));
  ASSERT_FALSE(r);
  // The text ends with the system's own message for the missing folder.
  EXPECT_EQ(r.error(), "Could not save settings: No such file or directory");
}

// A writer overtaken by another between its copy and its replace builds its
// change again on the newer record: neither change is lost, in memory or in
// the file, and the second writer never waits for the first one's disk (it
// runs to its end while the first is mid-write; a lock held there would hang).
TEST(SettingsStore, AnOvertakenWriterKeepsTheOtherWritersChange) {
  TempDir dir;
  SettingsStore store(dir.path() / "settings.json", make_default_settings(kUrl));
  int identity_builds = 0;
  // On its first build the outer change starts a nested rewrite that sets serverUrl and finishes,
  // so the outer writer finds itself overtaken and runs its change again, which is why
  // identity_builds ends at 2 and the result holds both fields.
  auto written = store.rewrite([&](Settings& s) {
    if (++identity_builds == 1) {
      auto server = store.rewrite([](Settings& t) {
        t.serverUrl = "https://other.example";
        return true;
      });
      EXPECT_TRUE(server && *server);
    }
    s.puuid = "p-1";
    return true;
  });
  ASSERT_TRUE(written && *written);
  EXPECT_EQ(identity_builds, 2);
  EXPECT_EQ((*written)->serverUrl, "https://other.example");
  EXPECT_EQ(serialize_settings(store.copy()), serialize_settings(**written));
  EXPECT_EQ(serialize_settings(load_settings(store.path(), kUrl)), serialize_settings(**written));
  // Exactly one entry is left in the folder, settings.json itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

// Configuration kept in a dotfiles repository: settings.json is a link there.
TEST(SettingsStore, ALinkedSettingsFileStaysALinkAndItsTargetGetsTheChange) {
  TempDir dir;
  const auto data = dir.path() / "data";
  const auto kept = dir.path() / "dotfiles" / "tarnwick-settings.json";
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(kept.parent_path());
  ASSERT_TRUE(save_settings(kept, make_default_settings(kUrl)));
  // The link is relative, resolved from the data folder to the dotfiles one.
  std::filesystem::create_symlink("../dotfiles/tarnwick-settings.json", data / "settings.json");

  SettingsStore store(data / "settings.json", load_settings(data / "settings.json", kUrl));
  auto written = store.rewrite([](Settings& s) {
    s.puuid = "p-1";
    return true;
  });
  ASSERT_TRUE(written && *written) << (written ? "" : written.error());
  // Both the rewrite and a plain save_settings through the link must change the target and leave
  // the link a link.
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(data / "settings.json")));
  EXPECT_EQ(load_settings(kept, kUrl).puuid, "p-1");
  ASSERT_TRUE(save_settings(data / "settings.json", make_default_settings("https://other.example")));
  EXPECT_EQ(load_settings(kept, kUrl).serverUrl, "https://other.example");
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(data / "settings.json")));
}

TEST(SettingsStore, ADeclinedOrFailedWriteChangesNothing) {
  TempDir dir;
  // The store's folder does not exist, so any save must fail.
  SettingsStore store(dir.path() / "missing" / "settings.json", make_default_settings(kUrl));
  auto declined = store.rewrite([](Settings& s) {
    s.puuid = "p-1";
    return false;
  });
  // A declined change is still a success, holding false, and nothing is saved.
  ASSERT_TRUE(declined);
  EXPECT_FALSE(*declined);
  std::string committed;
  auto failed = store.rewrite(
      [](Settings& s) {
        s.puuid = "p-1";
        return true;
      },
      [&](const Settings& s) { committed = serialize_settings(s); });
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "Could not save settings: No such file or directory");
  // The commit callback runs only after a save succeeds, so a failed one leaves it unset and the
  // copy in memory unchanged.
  EXPECT_TRUE(committed.empty());
  EXPECT_FALSE(store.copy().puuid);
}

// Set-up's failures come back as texts of their own, for the start to show.
TEST(Setup, ALeagueClientLinkThatCannotBeBuiltFailsWithItsOwnText) {
  TempDir dir;
  Config config = tarnwick::testing::hermetic_config();
  config.leagueRootCertFile = (dir.path() / "missing.pem").string();
  TestApp t(config, /*run_setup=*/false);
  auto state = setup_app(t.app(), t.data_folders());
  ASSERT_FALSE(state);
  // The error is prefixed "League client link: " and names the unreadable CA file.
  EXPECT_EQ(state.error(), "League client link: cannot read CA file " + config.leagueRootCertFile +
                               ": No such file or directory");
}

TEST(Setup, UsesDataDirAndItsCacheFolder) {
  TestApp t;
  auto state = t.state();
  EXPECT_EQ(state->settings->path(), t.data_dir() / "settings.json");
  EXPECT_EQ(state->folders.cache, t.data_dir() / "cache");
  for (const char* sub : {"cache", "cache/api", "cache/matches", "cache/ddragon"})
    EXPECT_TRUE(std::filesystem::is_directory(t.data_dir() / sub)) << sub;
  EXPECT_FALSE(std::filesystem::exists(t.data_dir() / "cache/client_games"));
  EXPECT_FALSE(std::filesystem::exists(state->settings->path()));  // set-up never writes settings
}

TEST(Setup, XdgFoldersWithoutDataDirAndEmptyDataDir) {
  TempDir dir;
  {
    // Each ScopedEnv holds its variable only for this block; with no data dir given, both folders
    // are the app's name under the XDG homes.
    ScopedEnv config("XDG_CONFIG_HOME", (dir.path() / "cfg").c_str());
    ScopedEnv cache("XDG_CACHE_HOME", (dir.path() / "cch").c_str());
    auto folders = resolve_data_folders(Config{}, std::nullopt).value();
    EXPECT_EQ(folders.data, dir.path() / "cfg/gg.tarnwick.app");
    EXPECT_EQ(folders.cache, dir.path() / "cch/gg.tarnwick.app");
  }
  {
    // An empty data dir is taken as given: data stays empty and cache becomes the relative
    // "cache".
    auto folders = resolve_data_folders(Config{}, std::filesystem::path()).value();
    EXPECT_EQ(folders.data, "");
    EXPECT_EQ(folders.cache, "cache");
  }
}

TEST(Guards, RequireIdentity) {
  TestApp t;
  auto state = t.state();
  // Until a puuid is set, require_identity fails with the text that sends the user to Settings.
  EXPECT_EQ(require_identity(*state).error(), "Set your Riot ID in Settings first.");
  state->settings->change_in_memory([](Settings& s) {
    s.puuid = "p-1";
    s.platform = "euw1";
  });
  auto id = require_identity(*state).value();
  EXPECT_EQ(id.platform, "euw1");
  EXPECT_EQ(id.puuid, "p-1");
}

}  // namespace tarnwick::settings_test
