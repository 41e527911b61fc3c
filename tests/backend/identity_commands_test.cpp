// The identity and service-address commands, through the real dispatcher
// against the fake service.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "app/commands/settings_commands.hpp"
#include "app/settings/server_url.hpp"
#include "fs/files.hpp"
#include "riot/riot_id.hpp"
#include "support/service_fixture.hpp"

namespace tarnwick::identity_commands_test {

using tarnwick::testing::ServiceFixture;
namespace bj = boost::json;

namespace {

// The one refusal message every rejected server address produces, whatever the reason.
// validate_server_url, set_server and test_server are all checked against this same text.
const std::string kUrlError = "Server URL must start with https:// (or http://localhost for a local dev server).";

// Builds the exact text written to the settings file: two-space indent, one key per line in the
// fixed order gameName, tagLine, platform, puuid, serverUrl, and no final newline. Values are
// pasted in unescaped and always quoted, so callers pass plain strings only, and files with null
// fields are spelled out inline instead.
std::string settings_json(const std::string& game, const std::string& tag, const std::string& platform,
                          const std::string& puuid, const std::string& server) {
  return "{\n  \"gameName\": \"" + game + "\",\n  \"tagLine\": \"" + tag + "\",\n  \"platform\": \"" + platform +
         "\",\n  \"puuid\": \"" + puuid + "\",\n  \"serverUrl\": \"" + server + "\"\n}";
}

}  // namespace

// Every side is trimmed, including non-ASCII spaces. The text splits at the first '#' only, so
// "A#B#C" gives "A" and "B#C". A missing hash or an empty name or tag after trimming is refused,
// and " # " fails both ways.
TEST(ParseRiotId, TrimsAndSplitsAtTheFirstHash) {
  struct Case {
    std::string text;
    // An empty optional means the text must be refused. Otherwise it holds the expected name and
    // tag.
    std::optional<std::pair<std::string, std::string>> parts;
  };
  const Case cases[] = {
      {"  Faker # KR1 ", std::pair{"Faker", "KR1"}},
      {"\xE3\x80\x80J\xC3\xB6rn#EUW\xC2\xA0", std::pair{"J\xC3\xB6rn", "EUW"}},  // ideographic and no-break spaces
      {"A#B#C", std::pair{"A", "B#C"}},
      {"Name#", std::nullopt},
      {"#TAG", std::nullopt},
      {"Name TAG", std::nullopt},
      {" # ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = parse_riot_id(c.text);
    // Every refusal carries the same message, so it is checked for every failing case. The
    // assertion comes first because error() is only read on a failed result.
    if (!c.parts) {
      ASSERT_FALSE(r) << c.text;
      EXPECT_EQ(r.error(), "Enter a Riot ID like Name#TAG");
      continue;
    }
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(r->game_name, c.parts->first);
    EXPECT_EQ(r->tag_line, c.parts->second);
  }
}

TEST(ValidateServerUrl, AcceptedAndRefusedForms) {
  const std::string host200 = "https://" + std::string(187, 'a') + ".gg/x";  // 200 bytes
  ASSERT_EQ(host200.size(), 200u);
  struct Case {
    std::string text;
    // An empty optional means refused. Otherwise it holds the exact normalised address.
    std::optional<std::string> normalised;
  };
  const std::vector<Case> cases = {
      {" https://api.example.gg/// ", "https://api.example.gg"},
      {"https://api.example.gg:8443/v2/", "https://api.example.gg:8443/v2"},
      {"http://localhost", "http://localhost"},
      {"http://127.0.0.1/", "http://127.0.0.1"},
      {"http://localhost:8787", "http://localhost:8787"},
      {"http://127.0.0.1:8787/api", "http://127.0.0.1:8787/api"},
      {host200, host200},
      {host200.substr(0, 199) + "xy", std::nullopt},  // 201 bytes
      {"https://", std::nullopt},
      {"HTTPS://api.example.gg", std::nullopt},
      {"Http://localhost", std::nullopt},
      {"http://localhost/api", std::nullopt},
      {"http://example.gg", std::nullopt},
      {"http://localhost:@evil.example", std::nullopt},
      {"http://127.0.0.1:80@evil.example/", std::nullopt},
      {"https://user:pw@api.example.gg", std::nullopt},
      {"http://127.0.0.1.evil.example/", std::nullopt},
      {"http://localhost.evil.example:80", std::nullopt},
      {"http://localhost:", std::nullopt},
      {"http://localhost:abc", std::nullopt},
      {"https://api example.gg", std::nullopt},
      {"https://api.example.gg/a\xC2\xA0" "b", std::nullopt},
      {"ftp://api.example.gg", std::nullopt},
      {"localhost", std::nullopt},
  };
  for (const auto& c : cases) {
    auto r = validate_server_url(c.text);
    if (!c.normalised) {
      ASSERT_FALSE(r) << c.text;
      EXPECT_EQ(r.error(), kUrlError);
    } else {
      ASSERT_TRUE(r) << c.text;
      EXPECT_EQ(*r, *c.normalised);
    }
  }
}

// One call normalises the address, saves it with the rest of the settings, and re-points the live
// session. It keeps the session token and sends no request.
TEST(SetServer, SavesTheAddressAndPointsTheSessionAtIt) {
  ServiceFixture f;
  auto r = f.app.call("set_server", bj::object{{"serverUrl", " http://127.0.0.1:8787/ "}});
  ASSERT_TRUE(r) << r.error();
  // The reply is the whole settings object in compact form. Null identity fields and platform
  // "na1" are what a fresh fixture holds.
  EXPECT_EQ(*r, R"({"gameName":null,"tagLine":null,"platform":"na1","puuid":null,"serverUrl":"http://127.0.0.1:8787"})");
  // The file holds the same values indented one key per line. value_or("") makes a missing file
  // show up as a plain mismatch.
  EXPECT_EQ(fs::read_file(f.state().settings->path()).value_or(""),
            "{\n  \"gameName\": null,\n  \"tagLine\": null,\n  \"platform\": \"na1\",\n  \"puuid\": null,\n"
            "  \"serverUrl\": \"http://127.0.0.1:8787\"\n}");
  auto session = f.state().server->read();
  EXPECT_EQ(session.base_url, "http://127.0.0.1:8787");
  EXPECT_EQ(session.token, f.service.token());  // the token stays
  EXPECT_TRUE(f.service.server().requests().empty());  // nothing is contacted
}

// Two refusals are tested. A refused address writes nothing. A save that fails leaves both the
// in-memory settings and the session at their earlier address.
TEST(SetServer, ABadAddressOrAFailedSaveChangesNothing) {
  ServiceFixture f;
  const std::string before = f.state().server->read().base_url;
  auto bad = f.app.call("set_server", bj::object{{"serverUrl", "http://evil.example"}});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), kUrlError);
  // A fresh fixture has no settings file, so its absence proves the refusal wrote nothing.
  EXPECT_FALSE(std::filesystem::exists(f.state().settings->path()));

  std::filesystem::create_directory(f.state().settings->path());  // the save cannot replace a folder
  auto unsaved = f.app.call("set_server", bj::object{{"serverUrl", "https://other.example"}});
  ASSERT_FALSE(unsaved);
  // Only the prefix is fixed. The rest is the filesystem's own message, which this case does not
  // pin.
  EXPECT_TRUE(unsaved.error().starts_with("Could not save settings: ")) << unsaved.error();
  EXPECT_EQ(f.state().settings->copy().serverUrl, before);
  EXPECT_EQ(f.state().server->read().base_url, before);
}

// A settings.json link that loops fails the save as opening it would, and
// the user's links stay links (renaming over one would replace it).
TEST(SetServer, ALoopingSettingsLinkFailsTheSaveAndStays) {
  // The settings path becomes a link to the relative name "loop_b", and loop_b links back to the
  // settings file name. Relative link targets resolve inside the same folder, so the two links
  // form a cycle.
  ServiceFixture f;
  const auto path = f.state().settings->path();
  const auto loop_b = path.parent_path() / "loop_b";
  std::filesystem::create_symlink("loop_b", path);
  std::filesystem::create_symlink(path.filename(), loop_b);
  const std::string before = f.state().server->read().base_url;

  auto unsaved = f.app.call("set_server", bj::object{{"serverUrl", "https://other.example"}});
  ASSERT_FALSE(unsaved);
  // The part after the colon is the system's message for a link loop.
  EXPECT_EQ(unsaved.error(), "Could not save settings: Too many levels of symbolic links");
  std::error_code ec;  // a plain file in a link's place reads as no link
  // Both links must still exist with their original targets, so the save neither replaced nor
  // removed them.
  EXPECT_EQ(std::filesystem::read_symlink(path, ec), "loop_b");
  EXPECT_EQ(std::filesystem::read_symlink(loop_b, ec), path.filename());
  EXPECT_EQ(f.state().server->read().base_url, before);
}

// The health check sends GET /health to the given address without the session token. A 204 reply
// becomes "null", a 503 becomes a status-only error, a dropped connection becomes "Can't reach",
// and a refused address gets the URL message. Testing saves nothing and emits no event.
TEST(TestServer, AsksHealthAndReportsTheOutcome) {
  ServiceFixture f;
  // The trailing "/" checks that the slash is stripped before "/health" is appended, so the
  // request target is exactly "/health".
  auto call = [&] { return f.app.call("test_server", bj::object{{"serverUrl", f.service.base_url() + "/"}}); };
  f.service.server().on("GET", "/health", test::Reply::json("", 204));
  auto ok = call();
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_EQ(*ok, "null");
  auto sent = f.service.server().requests().back();
  EXPECT_EQ(sent.target, "/health");
  // The health request carries no Authorization header, so the token is not sent with a test.
  EXPECT_FALSE(sent.header("Authorization"));

  // Registering the same route again changes the fake's reply for the next call. The error names
  // only the status, not the "maintenance" body.
  f.service.server().on("GET", "/health", test::Reply::text("maintenance", 503));
  EXPECT_EQ(call(), tarnwick::Reply(fail("Tarnwick server error 503")));
  f.service.server().on("GET", "/health", test::Reply::dropped());
  EXPECT_EQ(call(), tarnwick::Reply(fail("Can't reach the Tarnwick server")));
  EXPECT_EQ(f.app.call("test_server", bj::object{{"serverUrl", "http://example.gg"}}), tarnwick::Reply(fail(kUrlError)));

  EXPECT_TRUE(f.app.events().events().empty());  // no status event from a test
  EXPECT_FALSE(std::filesystem::exists(f.state().settings->path()));
}

// The typed Riot ID is trimmed and split, and its name is percent-encoded (UTF-8 bytes, with the
// space as %20) into the lookup path on the "europe" route for euw1. What gets stored is the
// spelling the service answers with, not what was typed.
TEST(SetIdentity, StoresTheAccountAsTheServiceWritesIt) {
  ServiceFixture f;
  // The user typed other letter cases; the account service answers its own.
  f.service.riot("europe", "/riot/account/v1/accounts/by-riot-id/j%C3%B6rn%20a/euw",
                 test::Reply::json(R"({"puuid":"puuid-1","gameName":"Jörn A","tagLine":"EUW"})"));
  auto r = f.app.call("set_identity", bj::object{{"riotId", " j\xC3\xB6rn a # euw "}, {"platform", "euw1"}});
  ASSERT_TRUE(r) << r.error();
  // Both reply and file hold "Jörn A" and "EUW" from the service. No settings-changed event
  // follows a command-made change, unlike refresh_identity.
  EXPECT_EQ(*r, R"({"gameName":"Jörn A","tagLine":"EUW","platform":"euw1","puuid":"puuid-1","serverUrl":")" +
                    f.service.base_url() + "\"}");
  EXPECT_EQ(fs::read_file(f.state().settings->path()).value_or(""),
            settings_json("Jörn A", "EUW", "euw1", "puuid-1", f.service.base_url()));
  EXPECT_TRUE(f.app.events().events().empty());

  // "sea" platforms ask the account service in Asia.
  f.service.account("asia", "Kai", "OCE", "puuid-2");
  // The account is registered only on the "asia" route, so a stored "puuid-2" shows that oc1 is
  // looked up there.
  auto oce = f.app.call("set_identity", bj::object{{"riotId", "Kai#OCE"}, {"platform", "oc1"}});
  ASSERT_TRUE(oce) << oce.error();
  EXPECT_EQ(f.state().settings->copy().puuid, "puuid-2");
}

// The checks run in a fixed order: platform, then Riot ID form, then the account lookup. Each
// failure has its own message, and none of them stores a puuid or writes the settings file.
TEST(SetIdentity, Failures) {
  ServiceFixture f;
  auto call = [&](const std::string& id, const std::string& platform) {
    return f.app.call("set_identity", bj::object{{"riotId", id}, {"platform", platform}});
  };
  // "no hash" would also fail to parse. Getting the platform message instead proves the platform
  // is checked first, and that its name is case-sensitive.
  EXPECT_EQ(call("no hash", "EUW1"), tarnwick::Reply(fail("Unknown platform 'EUW1'")));  // platform first
  EXPECT_EQ(call("no hash", "euw1"), tarnwick::Reply(fail("Enter a Riot ID like Name#TAG")));
  // The fake has no answer registered for this account, which surfaces as NOT_FOUND.
  EXPECT_EQ(call("Nobody#000", "euw1"), tarnwick::Reply(fail("NOT_FOUND")));
  // A 403 whose body says "pending" maps to ACCOUNT_PENDING instead of a generic error.
  f.service.riot("europe", "/riot/account/v1/accounts/by-riot-id/Pending/EUW", test::Reply::json(R"({"error":"pending"})", 403));
  EXPECT_EQ(call("Pending#EUW", "euw1"), tarnwick::Reply(fail("ACCOUNT_PENDING")));
  // Someone#EUW has no registered answer either. Without a session token the error is
  // SIGNIN_REQUIRED rather than NOT_FOUND.
  set_session_token(*f.state().server, std::nullopt);
  EXPECT_EQ(call("Someone#EUW", "euw1"), tarnwick::Reply(fail("SIGNIN_REQUIRED")));
  EXPECT_FALSE(f.state().settings->copy().puuid);
  EXPECT_FALSE(std::filesystem::exists(f.state().settings->path()));
}

namespace {

// Wraps a fixed player in a source coroutine for refresh_identity. When a counter is given, each
// call increments it, so a test can tell whether the source was asked at all. The pointer is
// captured as is and must outlive every call.
CurrentPlayerSource player(LcuSummoner summoner, int* asked = nullptr) {
  return [summoner, asked]() -> Task<Result<LcuSummoner>> {
    if (asked) ++*asked;
    co_return summoner;
  };
}

}  // namespace

// With no identity stored, refresh asks the source and looks the player up on the "americas" route
// for na1. It stores the service's puuid ("puuid-c", not "lcu-puuid"), writes the file and
// announces the new settings once.
TEST(RefreshIdentity, AdoptsTheClientsPlayerOnceAndAnnouncesIt) {
  ServiceFixture f;
  f.service.account("americas", "Client", "NA1", "puuid-c");
  f.run(refresh_identity(f.app.app(), player({"Client", "NA1", "lcu-puuid", "na1"})));
  auto settings = f.state().settings->copy();
  EXPECT_EQ(settings.puuid, "puuid-c");
  EXPECT_EQ(settings.platform, "na1");
  EXPECT_EQ(f.events("settings-changed"),
            std::vector<std::string>{R"({"gameName":"Client","tagLine":"NA1","platform":"na1","puuid":"puuid-c","serverUrl":")" +
                                     f.service.base_url() + "\"}"});
  EXPECT_EQ(fs::read_file(f.state().settings->path()).value_or(""),
            settings_json("Client", "NA1", "na1", "puuid-c", f.service.base_url()));

  // With an identity set it asks nobody.
  int asked = 0;
  // A snapshot of the request count lets the test prove the second run makes no request at all.
  auto requests = f.service.server().requests().size();
  f.run(refresh_identity(f.app.app(), player({"Other", "NA1", "x", "na1"}, &asked)));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(f.service.server().requests().size(), requests);
  // Still one event: the second run changed nothing and announced nothing.
  EXPECT_EQ(f.events("settings-changed").size(), 1u);
}

// Each kind of failure is covered: an empty name, an unrouted platform, an empty platform, a
// failed lookup and a failing source. Every one ends without stored identity, event or file.
TEST(RefreshIdentity, EndsSilentlyOnEveryFailure) {
  ServiceFixture f;
  f.run(refresh_identity(f.app.app(), player({"", "NA1", "x", "na1"})));         // no name
  f.run(refresh_identity(f.app.app(), player({"Client", "NA1", "x", "pbe1"})));  // no route
  f.run(refresh_identity(f.app.app(), player({"Client", "NA1", "x", ""})));
  f.run(refresh_identity(f.app.app(), player({"Nobody", "NA1", "x", "na1"})));   // lookup fails
  f.run(refresh_identity(f.app.app(), []() -> Task<Result<LcuSummoner>> { co_return fail("League client is not running"); }));
  EXPECT_FALSE(f.state().settings->copy().puuid);
  EXPECT_TRUE(f.app.events().events().empty());
  EXPECT_FALSE(std::filesystem::exists(f.state().settings->path()));
}

// A user's choice made while the lookup is in flight must survive. Refresh cannot decide only from
// what it saw before the lookup; after the answer it leaves the user's puuid in place and
// announces nothing.
TEST(RefreshIdentity, AnIdentityTheUserSetMeanwhileWins) {
  ServiceFixture f;
  AppState& state = f.state();
  // The user's own choice lands while the account lookup is on the wire.
  f.service.riot("americas", "/riot/account/v1/accounts/by-riot-id/Client/NA1", [&](const test::RecordedRequest&) {
    // The change is made in memory only, so the check below reads the in-memory settings.
    state.settings->change_in_memory([](Settings& s) { s.puuid = "chosen-by-user"; });
    return test::Reply::json(R"({"puuid":"puuid-c","gameName":"Client","tagLine":"NA1"})");
  });
  f.run(refresh_identity(f.app.app(), player({"Client", "NA1", "x", "na1"})));
  EXPECT_EQ(state.settings->copy().puuid, "chosen-by-user");
  EXPECT_TRUE(f.events("settings-changed").empty());
}

}  // namespace tarnwick::identity_commands_test
