// The credential store on a real Secret Service (GNOME Keyring in a private
// D-Bus session, started by run-with-keyring), and without one.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "auth/session_store.hpp"
#include "platform/linux/credentials_libsecret.hpp"

using namespace tarnwick;

namespace {

// What the keyring's own command-line tool finds for a target.
std::string secret_tool_lookup(const std::string& target) {
  std::string command = "secret-tool lookup target '" + target + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

const std::string kRecord =
    R"({"kind":"session","token":"tok","account":{"discordId":"1","username":"A","avatarUrl":null,)"
    R"("riotId":null,"status":"approved","isAdmin":false}})";

}  // namespace

TEST(Keyring, KeepsBytesPerTargetAndReplacesAndRemovesThem) {
  auto store = platform::libsecret_credential_store();
  store->remove("Tarnwick/test-a");
  store->remove("Tarnwick/test-b");
  EXPECT_FALSE(store->read("Tarnwick/test-a"));

  const std::string binary("\x00\xff{\"x\":1}\n", 10);
  ASSERT_TRUE(store->write("Tarnwick/test-a", "Tarnwick", binary));
  ASSERT_TRUE(store->write("Tarnwick/test-b", "Tarnwick", "second"));
  EXPECT_EQ(store->read("Tarnwick/test-a"), binary);
  ASSERT_TRUE(store->write("Tarnwick/test-a", "Tarnwick", "replaced"));
  EXPECT_EQ(store->read("Tarnwick/test-a"), "replaced");
  EXPECT_EQ(secret_tool_lookup("Tarnwick/test-a"), "replaced");  // in the keyring itself

  store->remove("Tarnwick/test-a");
  store->remove("Tarnwick/test-a");  // nothing there: no error
  EXPECT_FALSE(store->read("Tarnwick/test-a"));
  EXPECT_EQ(store->read("Tarnwick/test-b"), "second");
  store->remove("Tarnwick/test-b");
}

TEST(Keyring, TheSessionSurvivesTheStoreAndMovesFromThePreviousName) {
  {
    auto store = platform::libsecret_credential_store();
    delete_session(*store);
    ASSERT_TRUE(store->write(kPreviousSessionTarget, kCredentialUser, kRecord));
  }
  // A new store object (as after a restart) finds it and moves it.
  auto store = platform::libsecret_credential_store();
  auto loaded = load_session(*store);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->token, "tok");
  EXPECT_EQ(secret_tool_lookup(std::string(kSessionTarget)), kRecord);
  EXPECT_EQ(secret_tool_lookup(std::string(kPreviousSessionTarget)), "");

  delete_session(*store);
  EXPECT_FALSE(load_session(*platform::libsecret_credential_store()));
}

// Run with a session bus address that leads nowhere.
TEST(NoSecretService, KeepsTheSessionForThisRunOnly) {
  auto store = platform::libsecret_credential_store();
  EXPECT_FALSE(load_session(*store));
  auto record = read_stored(kRecord);
  ASSERT_TRUE(store_session(*store, *record));
  EXPECT_EQ(load_session(*store)->token, "tok");
  // Another run (a new store) has nothing.
  EXPECT_FALSE(load_session(*platform::libsecret_credential_store()));
  delete_session(*store);
  EXPECT_FALSE(load_session(*store));
}
