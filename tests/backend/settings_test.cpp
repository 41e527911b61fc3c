#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_state.hpp"
#include "app/guards.hpp"
#include "app/settings.hpp"
#include "app/setup.hpp"
#include "fs/files.hpp"
#include "support/test_app.hpp"

using namespace tarnwick;
using tarnwick::testing::ScopedEnv;
using tarnwick::testing::TempDir;
using tarnwick::testing::TestApp;

namespace {
const std::string kUrl = "https://api.tarnwick.gg";
}

TEST(Settings, DefaultRecordIsWrittenByteForByte) {
  TempDir dir;
  auto path = dir.path() / "settings.json";
  ASSERT_TRUE(save_settings(path, make_default_settings(kUrl)));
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
  EXPECT_EQ(serialize_settings(load_settings(dir.path() / "missing.json", kUrl)), def);
}

TEST(Settings, FailedSaveNamesTheSystemError) {
  TempDir dir;
  auto r = save_settings(dir.path() / "no-such-folder" / "settings.json", make_default_settings(kUrl));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Could not save settings: No such file or directory");
}

TEST(Setup, UsesDataDirAndItsCacheFolder) {
  TestApp t;
  auto state = t.state();
  EXPECT_EQ(state->settings_path, t.data_dir() / "settings.json");
  EXPECT_EQ(state->cache_dir, t.data_dir() / "cache");
  for (const char* sub : {"cache", "cache/api", "cache/matches", "cache/ddragon"})
    EXPECT_TRUE(std::filesystem::is_directory(t.data_dir() / sub)) << sub;
  EXPECT_FALSE(std::filesystem::exists(t.data_dir() / "cache/client_games"));
  EXPECT_FALSE(std::filesystem::exists(state->settings_path));  // set-up never writes settings
}

TEST(Setup, XdgFoldersWithoutDataDirAndEmptyDataDir) {
  TempDir dir;
  {
    ScopedEnv unset("TARNWICK_DATA_DIR", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", (dir.path() / "cfg").c_str());
    ScopedEnv cache("XDG_CACHE_HOME", (dir.path() / "cch").c_str());
    auto folders = resolve_data_folders(Config{}).value();
    EXPECT_EQ(folders.data, dir.path() / "cfg/gg.tarnwick.app");
    EXPECT_EQ(folders.cache, dir.path() / "cch/gg.tarnwick.app");
  }
  {
    ScopedEnv empty("TARNWICK_DATA_DIR", "");
    auto folders = resolve_data_folders(Config{}).value();
    EXPECT_EQ(folders.data, "");
    EXPECT_EQ(folders.cache, "cache");
  }
}

TEST(Guards, RequireIdentity) {
  TestApp t;
  auto state = t.state();
  EXPECT_EQ(require_identity(*state).error(), "Set your Riot ID in Settings first.");
  state->settings.with([](Settings& s) {
    s.puuid = "p-1";
    s.platform = "euw1";
  });
  auto id = require_identity(*state).value();
  EXPECT_EQ(id.platform, "euw1");
  EXPECT_EQ(id.puuid, "p-1");
}
