// The static-data loader against a fake Data Dragon: version choice, the
// disk cache, adopting a new version, pruning, and concurrent callers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>

#include "app/app_state.hpp"
#include "ddragon/static_data_json.hpp"
#include "ddragon/static_data_loader.hpp"
#include "fs/files.hpp"
#include "core/json/json.hpp"
#include "peers/fake_ddragon.hpp"
#include "runtime/runtime.hpp"
#include "support/test_app.hpp"

namespace tarnwick::ddragon_static_data_test {
namespace {

namespace stdfs = std::filesystem;
using test::FakeDataDragon;

constexpr const char* kNoServer = "http://127.0.0.1:1";  // nothing listens there

StaticData fixture_record(const std::string& version) {
  auto read = [](const char* name) { return json::read_strict(test::ddragon_fixture(name)).value(); };
  return compact_static_data(version, read("champion.json"), read("item.json"), read("summoner.json"),
                             read("runesReforged.json"));
}

// Makes the parent folders first; binary mode keeps bytes such as \r\n exactly as given.
void put_file(const stdfs::path& file, const std::string& bytes) {
  stdfs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A missing file reads as "<missing>", so it fails any comparison with real content.
std::string text_of(const stdfs::path& file) { return fs::read_file(file).value_or("<missing>"); }

// One "ddragon" folder that outlives several program starts; each start
// builds a fresh store over it, as set-up does.
class StaticDataLoaderTest : public ::testing::Test {
 protected:
  // Each call builds a new client and store over the same folder, as a fresh program start does,
  // with CommunityDragon pointed at nothing.
  std::shared_ptr<StaticDataStore> start(const std::string& base) {
    auto client = net::HttpClient::create(runtime_.executor(), {.user_agent = "test", .default_timeout = std::chrono::seconds(5)});
    return std::make_shared<StaticDataStore>(dir(), client.value(), runtime_, DragonSources{base, kNoServer});
  }
  std::shared_ptr<StaticDataStore> start() { return start(ddragon_.base_url()); }
  // block_on runs the load coroutine to completion on the test runtime.
  Result<SharedStaticData> load(StaticDataStore& store) { return runtime_.block_on(load_static_data(store)); }

  stdfs::path dir() const { return folder_.path() / "ddragon"; }
  // A stored version with its compact.json, as an earlier start leaves it.
  void store_version(const std::string& version, const std::string& marker) {
    put_file(dir() / "current_version.txt", marker);
    put_file(dir() / "data" / version / "compact.json", write_static_data(fixture_record(version)));
  }

  testing::TempDir folder_;
  FakeDataDragon ddragon_;
  Runtime runtime_{2, 2};
};

TEST_F(StaticDataLoaderTest, FirstStartBuildsStoresAndKeepsTheRecord) {
  ddragon_.versions(R"(["14.23.1","14.22.1"])");
  ddragon_.data_files("14.23.1");
  auto store = start();
  auto data = load(*store);
  ASSERT_TRUE(data.has_value()) << data.error();
  EXPECT_EQ(**data, fixture_record("14.23.1"));
  EXPECT_EQ((*data)->champions.at("266").name, "Aatrox");
  EXPECT_EQ(text_of(dir() / "current_version.txt"), "14.23.1");
  EXPECT_EQ(read_static_data(text_of(dir() / "data/14.23.1/compact.json")).value(), **data);
  EXPECT_EQ(store->known_version(), "14.23.1");
  EXPECT_EQ(ddragon_.count("/api/versions.json"), 1u);
  // Five requests in all: the version list once and each of the four data files once.
  EXPECT_EQ(ddragon_.count("/cdn/14.23.1/data/en_US/"), 4u);

  // Later calls answer the same record without a request or a file read.
  stdfs::remove_all(dir());
  auto again = load(*store);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->get(), data->get());
  EXPECT_EQ(ddragon_.server().requests().size(), 5u);
}

TEST_F(StaticDataLoaderTest, CachedStartReadsCompactJsonAndAsksOnlyForTheVersion) {
  ddragon_.versions(R"(["14.23.1"])");
  ddragon_.data_files("14.23.1");
  ASSERT_TRUE(load(*start()).has_value());
  ddragon_.server().clear_requests();

  // A second start over the same folder finds compact.json for 14.23.1 and asks only for the
  // version list.
  auto data = load(*start());
  ASSERT_TRUE(data.has_value()) << data.error();
  EXPECT_EQ(**data, fixture_record("14.23.1"));
  EXPECT_EQ(ddragon_.server().requests().size(), 1u);
}

TEST_F(StaticDataLoaderTest, ANewVersionIsAdoptedAndOlderFoldersPruned) {
  store_version("14.22.1", "14.22.1");
  put_file(dir() / "data/14.21.1/Aatrox.json", "{}");
  put_file(dir() / "data/custom/keep.json", "{}");
  // A file with a version-like name and a folder whose name is not a version must survive pruning,
  // as must versionless image folders and emblems.
  put_file(dir() / "data/9-not-a-folder", "file");
  put_file(dir() / "img/cdn/14.22.1/img/item/1001.png", "png");
  put_file(dir() / "img/cdn/14.22.1/art/splash/Ahri_0.jpg", "jpg");
  put_file(dir() / "img/cdn/img/perk-images/Styles/7200_Domination.png", "rune");
  put_file(dir() / "img/emblems/gold.png", "emblem");
  ddragon_.versions(R"(["14.23.1","14.22.1"])");
  ddragon_.data_files("14.23.1");

  auto data = load(*start());
  ASSERT_TRUE(data.has_value()) << data.error();
  EXPECT_EQ((*data)->version, "14.23.1");
  EXPECT_EQ(text_of(dir() / "current_version.txt"), "14.23.1");
  EXPECT_TRUE(stdfs::exists(dir() / "data/14.23.1/compact.json"));
  // Once 14.23.1 is stored, older version folders are removed from both data and img/cdn.
  for (const char* gone : {"data/14.22.1", "data/14.21.1", "img/cdn/14.22.1"})
    EXPECT_FALSE(stdfs::exists(dir() / gone)) << gone;
  for (const char* kept : {"data/custom/keep.json", "data/9-not-a-folder", "img/cdn/img/perk-images/Styles/7200_Domination.png",
                           "img/emblems/gold.png"})
    EXPECT_TRUE(stdfs::exists(dir() / kept)) << kept;
}

TEST_F(StaticDataLoaderTest, AFailedUpdateKeepsTheOldVersionUsable) {
  store_version("14.22.1", "14.22.1");
  put_file(dir() / "img/cdn/14.22.1/img/item/1001.png", "png");
  ddragon_.versions(R"(["14.23.1"])");
  ddragon_.data_files("14.23.1");
  // Two fail; the answer names the first in file order.
  ddragon_.data_file("14.23.1", "runesReforged.json", test::Reply::text("gone", 404));
  ddragon_.data_file("14.23.1", "item.json", test::Reply::text("broken", 500));

  auto store = start();
  auto failed = load(*store);
  ASSERT_FALSE(failed.has_value());
  // item.json comes before runesReforged.json in file order, so its 500 is the one reported, with
  // the "Data Dragon: " prefix.
  EXPECT_TRUE(failed.error().starts_with("Data Dragon: ")) << failed.error();
  EXPECT_NE(failed.error().find("500"), std::string::npos) << failed.error();
  EXPECT_NE(failed.error().find("item.json"), std::string::npos) << failed.error();
  // The latest version is known even though it could not be stored.
  EXPECT_EQ(store->known_version(), "14.23.1");
  EXPECT_EQ(ddragon_.count("/cdn/14.23.1/data/en_US/"), 4u);  // all four were asked

  // Nothing of the working version was touched.
  EXPECT_EQ(text_of(dir() / "current_version.txt"), "14.22.1");
  EXPECT_TRUE(stdfs::exists(dir() / "data/14.22.1/compact.json"));
  EXPECT_TRUE(stdfs::exists(dir() / "img/cdn/14.22.1/img/item/1001.png"));
  EXPECT_FALSE(stdfs::exists(dir() / "data/14.23.1/compact.json"));

  // The same store tries again on the next call; offline, the next start
  // still has the old version.
  ddragon_.data_files("14.23.1");
  ddragon_.data_file("14.23.1", "champion.json", test::Reply::text("still broken", 503));
  // A failed load is not remembered: the same store fetches again.
  auto retried = load(*store);
  ASSERT_FALSE(retried.has_value());
  EXPECT_NE(retried.error().find("champion.json"), std::string::npos) << retried.error();

  // An offline start falls back to the marker and compact.json left by the earlier run.
  auto offline = load(*start(kNoServer));
  ASSERT_TRUE(offline.has_value()) << offline.error();
  EXPECT_EQ((*offline)->version, "14.22.1");
}

TEST_F(StaticDataLoaderTest, OfflineFirstStartFailsAndWritesNothing) {
  auto store = start(kNoServer);
  auto data = load(*store);
  ASSERT_FALSE(data.has_value());
  // With no server and no stored version there is nothing to fall back to.
  EXPECT_EQ(data.error(), "Could not reach Data Dragon");
  EXPECT_FALSE(store->known_version().has_value());
  // Not even the ddragon folder is created.
  EXPECT_FALSE(stdfs::exists(dir()));
}

TEST_F(StaticDataLoaderTest, OfflineTheStoredVersionIsUsedAsItStands) {
  // The marker has a leading space and a trailing CRLF, which the reader accepts.
  store_version("14.22.1", " 14.22.1\r\n");
  put_file(dir() / "data/13.1.1/compact.json", "{}");
  auto data = load(*start(kNoServer));
  ASSERT_TRUE(data.has_value()) << data.error();
  EXPECT_EQ((*data)->version, "14.22.1");
  EXPECT_EQ(text_of(dir() / "current_version.txt"), " 14.22.1\r\n");  // not rewritten
  EXPECT_TRUE(stdfs::exists(dir() / "data/13.1.1"));                  // nothing pruned

  // Without its compact.json the stored version is still decided.
  stdfs::remove(dir() / "data/14.22.1/compact.json");
  auto store = start(kNoServer);
  auto missing = load(*store);
  ASSERT_FALSE(missing.has_value());
  // The version still comes from the marker, and only the missing record fails, with the Data
  // Dragon prefix.
  EXPECT_TRUE(missing.error().starts_with("Data Dragon: ")) << missing.error();
  EXPECT_EQ(store->known_version(), "14.22.1");
}

TEST_F(StaticDataLoaderTest, UnusableVersionTextsCountAsAbsent) {
  store_version("14.22.1", "14.22.1");
  // None of these lists is a JSON list of plain version texts. They cover a number, an empty list,
  // HTML and an object. They also cover entries with a slash, a space, only dots, a newline or
  // backslashes, and an empty entry.
  const char* lists[] = {R"([14.23])",       R"([])",           "<html>error</html>", R"({"v":"14.23.1"})",
                         R"(["14.23.1/x"])", R"(["14 23 1"])", R"(["..."])",         R"(["14.23.1\n"])",
                         R"(["..\\14"])",   R"([""])"};
  for (const char* list : lists) {
    ddragon_.versions(list);
    ddragon_.server().clear_requests();
    auto data = load(*start());
    ASSERT_TRUE(data.has_value()) << list;
    EXPECT_EQ((*data)->version, "14.22.1") << list;
    // Only the version list is asked for; the stored 14.22.1 record is used without fetching any
    // data file.
    EXPECT_EQ(ddragon_.server().requests().size(), 1u) << list;
  }
  EXPECT_EQ(text_of(dir() / "current_version.txt"), "14.22.1");

  // Offline, an unusable marker gives the same error as having no marker at all.
  for (const char* marker : {"../../x", "...", "14.22.1 beta", "\xff\xfe", ""}) {
    put_file(dir() / "current_version.txt", marker);
    auto data = load(*start(kNoServer));
    ASSERT_FALSE(data.has_value()) << marker;
    EXPECT_EQ(data.error(), "Could not reach Data Dragon") << marker;
  }
}

TEST_F(StaticDataLoaderTest, AStoredRecordThatIsNotWholeIsRebuilt) {
  ddragon_.versions(R"(["14.23.1"])");
  ddragon_.data_files("14.23.1");
  const std::string good = write_static_data(fixture_record("14.23.1"));
  // empty_field swaps one field for an empty value; without removes a field altogether.
  auto empty_field = [&](const std::string& key, const std::string& empty) {
    auto record = json::read_strict(good).value();
    record.as_object()[key] = json::read_strict(empty).value();
    return json::write(record);
  };
  auto without = [&](const std::string& key) {
    auto record = json::read_strict(good).value();
    record.as_object().erase(key);
    return json::write(record);
  };
  // read_static_data accepts a record without trees, item_info or champion_tags, so treating an
  // empty or missing one as incomplete is the loader's own check. The remaining texts do not parse
  // at all.
  const std::string stored[] = {empty_field("trees", "[]"), empty_field("item_info", "{}"), without("champion_tags"),
                                good + "\n}", good.substr(0, good.size() / 2), "", "\xff"};
  for (const auto& text : stored) {
    put_file(dir() / "data/14.23.1/compact.json", text);
    ddragon_.server().clear_requests();
    auto data = load(*start());
    ASSERT_TRUE(data.has_value()) << data.error();
    // Each incomplete record makes the loader fetch all four data files again and rewrite
    // compact.json with the rebuilt record.
    EXPECT_EQ(ddragon_.count("/cdn/14.23.1/data/en_US/"), 4u) << text.substr(0, 60);
    EXPECT_EQ(text_of(dir() / "data/14.23.1/compact.json"), write_static_data(**data));
  }
}

TEST_F(StaticDataLoaderTest, CallersDuringALoadWaitAndShareIt) {
  ddragon_.versions(R"(["14.23.1"])");
  ddragon_.data_files("14.23.1");
  // The version list answers after 200 ms, so the four loads overlap.
  ddragon_.server().on("GET", "/api/versions.json",
                       test::Reply{200, {{"Content-Type", "application/json"}}, R"(["14.23.1"])", std::chrono::milliseconds(200)});
  auto store = start();
  std::vector<std::future<Result<SharedStaticData>>> calls;
  for (int i = 0; i < 4; ++i)
    calls.push_back(asio::co_spawn(runtime_.io(), load_static_data(*store), asio::use_future));
  std::vector<const StaticData*> records;
  for (auto& call : calls) {
    auto data = call.get();
    ASSERT_TRUE(data.has_value()) << data.error();
    records.push_back(data->get());
  }
  // All four callers got the same record object from a single load: one version list and four data
  // files.
  EXPECT_EQ(std::count(records.begin(), records.end(), records.front()), 4);
  EXPECT_EQ(ddragon_.server().requests().size(), 5u);

  // When a load fails, each waiter tries again in turn with its own requests.
  ddragon_.data_file("14.23.2", "champion.json", test::Reply::text("no", 500));
  ddragon_.versions(R"(["14.23.2"])");
  ddragon_.server().clear_requests();
  auto failing = start();
  std::vector<std::future<Result<SharedStaticData>>> failed;
  for (int i = 0; i < 3; ++i)
    failed.push_back(asio::co_spawn(runtime_.io(), load_static_data(*failing), asio::use_future));
  for (auto& call : failed) EXPECT_FALSE(call.get().has_value());
  // Each of the three waiters made its own attempt, so the version list was asked for three times.
  EXPECT_EQ(ddragon_.count("/api/versions.json"), 3u);
}

TEST(GetStatic, AnswersTheRecordOrTheLoadersError) {
  FakeDataDragon ddragon;
  ddragon.versions(R"(["14.23.1"])");
  ddragon.data_files("14.23.1");
  Config config = testing::hermetic_config();
  config.dataDragonBase = ddragon.base_url();
  config.communityDragonBase = kNoServer;
  testing::TestApp app(config);
  // get_static answers the record in its JSON text form, and a second call answers the same text.
  auto first = app.call("get_static");
  ASSERT_TRUE(first.has_value()) << first.error();
  EXPECT_EQ(read_static_data(*first).value(), fixture_record("14.23.1"));
  EXPECT_EQ(app.call("get_static"), first);
  // The app keeps its record under its data folder, at cache/ddragon.
  EXPECT_TRUE(stdfs::exists(app.data_dir() / "cache/ddragon/data/14.23.1/compact.json"));

  Config offline = testing::hermetic_config();
  offline.dataDragonBase = kNoServer;
  offline.communityDragonBase = kNoServer;
  testing::TestApp offline_app(offline);
  auto offline_answer = offline_app.call("get_static");
  ASSERT_FALSE(offline_answer.has_value());
  // The loader's offline error reaches the caller unchanged.
  EXPECT_EQ(offline_answer.error(), "Could not reach Data Dragon");
}

}  // namespace
}  // namespace tarnwick::ddragon_static_data_test
