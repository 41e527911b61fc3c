// The request cache: freshness, the bounded sweep, disk copies and
// clear_cache.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "app/app_state.hpp"
#include "cache/cache_file.hpp"
#include "proxy/riot_request.hpp"
#include "fs/files.hpp"
#include "runtime/runtime.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::request_cache_test {

using namespace std::chrono_literals;
using tarnwick::testing::ServiceFixture;
namespace bj = boost::json;

namespace {

// Reader handed to proxied_riot_request that takes any JSON value unchanged, so the tests here
// exercise caching rather than document checks.
Result<bj::value> any_document(const bj::value& document) { return document; }

// Cache of capacity 300 on a fake clock, so entry ages are set only by clock->advance; no test in
// this fixture makes a request through the session.
struct CacheOnClock : ::testing::Test {
  tarnwick::testing::TestApp app;
  std::shared_ptr<tarnwick::testing::FakeClock> clock = std::make_shared<tarnwick::testing::FakeClock>();
  Cache cache{CacheOptions{.api_dir = app.data_dir() / "cache" / "api",
                           .session = std::make_shared<ServerSession>("http://127.0.0.1:9"),
                           .runtime = &app.runtime(),
                           .capacity = 300,
                           .clock = clock}};
};

}  // namespace

// The entry is put at t=0 and read at t=5 s: fresh for a 60 s window and for 5 s + 1 ns, but not
// for exactly 5 s, because the age must be strictly below the window.
TEST_F(CacheOnClock, FreshOnlyWhileTheAgeIsStrictlyBelowTheWindow) {
  cache.put("euw1/a", bj::value(1));
  clock->advance(5s);
  EXPECT_TRUE(cache.get_fresh("euw1/a", 60s));
  EXPECT_FALSE(cache.get_fresh("euw1/a", 5s));  // exactly 5 s old is not below 5 s
  EXPECT_TRUE(cache.get_fresh("euw1/a", 5s + 1ns));
  EXPECT_FALSE(cache.get_fresh("euw1/missing", 60s));
  // get_fresh reports a stale entry as absent without removing it, so the size is still 1.
  EXPECT_EQ(cache.size(), 1u);  // a stale entry stays in place
}

// Ten entries go in at t=0, the clock moves 600 s, and 290 more fill the map to 300. The 301st put
// first drops the ten aged 600 s, leaving 290, and then inserts, giving 291.
TEST_F(CacheOnClock, AFullMapLosesOldEntriesFirstAndElseEverything) {
  for (int i = 0; i < 10; ++i) cache.put("old/" + std::to_string(i), bj::value(i));
  clock->advance(600s);
  for (int i = 0; i < 290; ++i) cache.put("new/" + std::to_string(i), bj::value(i));
  ASSERT_EQ(cache.size(), 300u);
  cache.put("one-more", bj::value(true));
  EXPECT_EQ(cache.size(), 291u);  // the ten entries aged 600 s went
  EXPECT_FALSE(cache.get_fresh("old/0", 10000s));
  EXPECT_TRUE(cache.get_fresh("new/0", 1s));

  // Nine more bring the map back to 300, and every entry is now aged 0 s.
  for (int i = 0; i < 9; ++i) cache.put("more/" + std::to_string(i), bj::value(i));
  ASSERT_EQ(cache.size(), 300u);
  // No entry is old enough to drop, so the whole map is emptied and only the new entry remains.
  cache.put("last", bj::value(1));  // nothing is old enough: the map starts over
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_TRUE(cache.get_fresh("last", 1s));
  cache.put("last", bj::value(2));  // the same key replaces
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(*cache.get_fresh("last", 1s), bj::value(2));
}

// The disk copy sits directly in api_dir under a fixed hex name followed by .json; the key's
// slashes do not become folders.
TEST_F(CacheOnClock, DiskCopiesAreNamedByTheKeysDigest) {
  EXPECT_EQ(cache.disk_cache_path("euw1/lol/x"), app.data_dir() / "cache" / "api" / "598e0662858853716819bf140a0b1c30.json");
  auto value = bj::parse(R"({"b":[1,2.5,"x"],"a":null})");
  app.runtime().block_on(cache.write_disk_cache("euw1/lol/x", value));
  // The stored text is the compact serialization with member order kept ("b" before "a"), and it
  // reads back equal to the value written.
  EXPECT_EQ(fs::read_file(cache.disk_cache_path("euw1/lol/x")).value_or(""), R"({"b":[1,2.5,"x"],"a":null})");
  EXPECT_EQ(app.runtime().block_on(cache.read_disk_cache("euw1/lol/x")), value);

  // A damaged copy counts as absent.
  ASSERT_TRUE(fs::write_file(cache.disk_cache_path("euw1/bad"), "{\"a\":"));
  EXPECT_FALSE(app.runtime().block_on(cache.read_disk_cache("euw1/bad")));
  EXPECT_FALSE(app.runtime().block_on(cache.read_disk_cache("euw1/none")));
}

// write_cache_file creates the missing folders down to a/ and overwrites on the second write; the
// file read back holds only "2nd".
TEST_F(CacheOnClock, WriteCacheFileMakesItsFoldersAndReplacesTheFile) {
  auto path = app.data_dir() / "cache" / "ddragon" / "img" / "a" / "b.png";
  app.runtime().block_on(write_cache_file(app.runtime(), path, "first"));
  app.runtime().block_on(write_cache_file(app.runtime(), path, "2nd"));
  EXPECT_EQ(fs::read_file(path).value_or(""), "2nd");
  // A file that cannot be written is dropped without a word.
  app.runtime().block_on(write_cache_file(app.runtime(), path / "under-a-file", "x"));
}

// The first request is fetched and kept for 600 s, and the second is answered from memory, so the
// service sees one request. clear_cache then answers null, empties the map and the last client
// import, but leaves the disk copy in place.
TEST(ClearCache, EmptiesTheMapAndTheImportTimeButKeepsDiskCopies) {
  ServiceFixture f;
  f.service.riot("euw1", "/lol/x", test::Reply::json(R"({"n":1})"));
  AppState& state = f.state();
  auto first = f.run(proxied_riot_request(*state.cache, "euw1", "/lol/x", 600s, any_document));
  ASSERT_TRUE(first) << first.error();
  f.run(proxied_riot_request(*state.cache, "euw1", "/lol/x", 600s, any_document));
  EXPECT_EQ(f.service.requests_to("/riot/").size(), 1u);
  // Sets an import time so that clear_cache can be seen to reset it.
  state.matches->set_last_client_import(std::chrono::steady_clock::now());

  auto reply = f.app.call("clear_cache");
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(*reply, "null");
  EXPECT_EQ(state.cache->size(), 0u);
  EXPECT_FALSE(state.matches->last_client_import());
  EXPECT_TRUE(std::filesystem::exists(state.cache->disk_cache_path("euw1/lol/x")));

  // With the map empty, the call asks the service again even though a disk copy exists, so the
  // disk copy does not stand in for a memory entry.
  f.run(proxied_riot_request(*state.cache, "euw1", "/lol/x", 600s, any_document));
  EXPECT_EQ(f.service.requests_to("/riot/").size(), 2u);
}

}  // namespace tarnwick::request_cache_test
