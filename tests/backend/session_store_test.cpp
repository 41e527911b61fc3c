// The stored session in the credential store: load, save, the one-time move
// from the previous target name, and delete.
#include <gtest/gtest.h>

#include "auth/session_store.hpp"
#include "support/fake_credentials.hpp"

namespace tarnwick::session_store_test {

using tarnwick::testing::FakeCredentialStore;

namespace {

const std::string kPrevious(kPreviousSessionTarget);
const std::string kCurrent(kSessionTarget);
const std::string kRecord =
    R"({"kind":"session","token":"tok","account":{"discordId":"1","username":"A","avatarUrl":null,)"
    R"("riotId":"A#1","status":"approved","isAdmin":false}})";

}  // namespace

TEST(SessionStore, StoresUnderTheSessionTargetAndReadsBack) {
  FakeCredentialStore store;
  EXPECT_FALSE(load_session(store));
  EXPECT_EQ(store.writes(), 0);

  auto stored = read_stored(kRecord);
  ASSERT_TRUE(stored);
  ASSERT_TRUE(store_session(store, *stored));
  EXPECT_EQ(store.get(kCurrent), kRecord);
  EXPECT_EQ(store.user(kCurrent), "Tarnwick");
  auto loaded = load_session(store);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(write_stored(*loaded), kRecord);

  delete_session(store);
  EXPECT_FALSE(store.get(kCurrent));
  delete_session(store);  // nothing left: still no error
}

TEST(SessionStore, MovesASessionFromThePreviousNameOnce) {
  FakeCredentialStore store;
  // Spacing that a fresh write would not produce: the move copies bytes.
  const std::string old_text = " " + kRecord + "\n";
  store.put(kPrevious, old_text);
  auto first = load_session(store);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->token, "tok");
  EXPECT_EQ(store.get(kCurrent), old_text);
  EXPECT_FALSE(store.get(kPrevious));

  store.put(kPrevious, "stale but never read again");
  EXPECT_TRUE(load_session(store));
  EXPECT_EQ(store.writes(), 1);
}

TEST(SessionStore, AFailedMoveKeepsThePreviousCredentialAndIsRetried) {
  FakeCredentialStore store;
  store.put(kPrevious, kRecord);
  store.refuse_writes(true);
  EXPECT_TRUE(load_session(store));
  EXPECT_TRUE(store.get(kPrevious));
  EXPECT_FALSE(store.get(kCurrent));
  store.refuse_writes(false);
  EXPECT_TRUE(load_session(store));
  EXPECT_EQ(store.writes(), 2);
  EXPECT_FALSE(store.get(kPrevious));
}

TEST(SessionStore, UnreadableCurrentCredential) {
  // Valid UTF-8 that is no record: nothing, and the previous name is not read.
  FakeCredentialStore truncated;
  truncated.put(kCurrent, kRecord.substr(0, 30));
  truncated.put(kPrevious, kRecord);
  EXPECT_FALSE(load_session(truncated));
  EXPECT_TRUE(truncated.get(kPrevious));

  // Not UTF-8: counts as absent, so the previous record moves over it.
  FakeCredentialStore binary;
  binary.put(kCurrent, "\xff\xfe{}");
  binary.put(kPrevious, kRecord);
  EXPECT_TRUE(load_session(binary));
  EXPECT_EQ(binary.get(kCurrent), kRecord);
  EXPECT_FALSE(binary.get(kPrevious));
}

TEST(SessionStore, AFailedWriteSaysWhyAndKeepsTheOldSession) {
  FakeCredentialStore store;
  store.put(kCurrent, kRecord);
  store.refuse_writes(true);
  auto stored = read_stored(kRecord);
  stored->token = "new";
  auto saved = store_session(store, *stored);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Couldn't save the session in the system keyring: the keyring is locked");
  EXPECT_EQ(load_session(store)->token, "tok");
}

TEST(SessionStore, DeleteRemovesBothNames) {
  FakeCredentialStore store;
  store.put(kCurrent, kRecord);
  store.put(kPrevious, kRecord);
  delete_session(store);
  EXPECT_FALSE(store.get(kCurrent));
  EXPECT_FALSE(store.get(kPrevious));
}

}  // namespace tarnwick::session_store_test
