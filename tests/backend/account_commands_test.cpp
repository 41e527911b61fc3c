// The account commands against the fake service: auth_state's outcomes,
// submit_riot_id and sign_out, and a session that outlives a restart.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <functional>
#include <future>

#include "auth/session_store.hpp"
#include "support/sign_in_fixture.hpp"

namespace tarnwick::account_commands_test {

using namespace std::chrono_literals;
using tarnwick::testing::SignInFixture;
namespace bj = boost::json;

namespace {

// The exact reply when no session exists; comparing whole text also pins the field order and the
// false flags.
const std::string kSignedOut = R"({"state":"signed_out","account":null,"needsRiotId":false,"offline":false})";

// A failed call becomes text starting with "error: ", so a wrong outcome shows the error in the
// mismatch message.
std::string state_of(const Reply& answer) {
  if (!answer) return "error: " + answer.error();
  return std::string(bj::parse(*answer).at("state").as_string());
}
bool offline_of(const Reply& answer) { return answer && bj::parse(*answer).at("offline").as_bool(); }

// The head and half the body, then the connection closes.
test::Reply cut_off(test::Reply reply) {
  reply.body += std::string(64, ' ');  // so that half of it is surely not whole
  reply.cut_off = true;
  return reply;
}

// A catch-all route that drops every connection: requests are still recorded, but none gets a
// reply.
void go_offline(test::FakeService& service) {
  service.server().on([](const test::RecordedRequest&) { return true; },
                      [](const test::RecordedRequest&) { return test::Reply::dropped(); });
}

}  // namespace

TEST(AuthState, WithNothingStoredAnswersSignedOutWithoutAsking) {
  SignInFixture f;
  // The token is set beforehand to show that the check leaves it untouched when nothing is stored.
  set_session_token(*f.state().server, "left alone");
  EXPECT_EQ(f.app.call("auth_state"), Reply(kSignedOut));
  EXPECT_TRUE(f.service.server().requests().empty());
  EXPECT_EQ(f.bearer(), "left alone");
}

TEST(AuthState, OutcomeTable) {
  // Each row stores a record of the given kind with account status stored_status and sets how the
  // server answers. It then checks the reported state and offline flag, the bearer token, whether
  // the credential survives and the server-status events sent. A bearer of nullopt means the token
  // set before the call was cleared.
  struct Case {
    std::string name;
    std::string kind;                                      // of the stored record
    std::string stored_status;                             // of the stored account
    std::function<void(SignInFixture&)> server;           // how the server answers
    std::string state;
    bool offline;
    std::optional<std::string> bearer;                     // afterwards
    bool kept;                                             // the credential afterwards
    std::vector<std::string> server_status;                // events sent
  };
  const auto answer = [](test::Reply reply) {
    return [reply](SignInFixture& f) { f.service.server().on("GET", "/auth/status", reply); };
  };
  // An answered status replaces the stored one, and only an approved session sets the bearer; a
  // pending one or a ticket clears it. A 401 signs out and drops the credential, even when its
  // body is cut off. 403, 500 and a dropped connection keep the stored status and report offline,
  // but only the dropped connection sends the offline event. A 200 that is not JSON, lacks the
  // account or is cut off keeps the stored status without going offline.
  const Case cases[] = {
      {"applied", "session", "approved", [](SignInFixture& f) {
         auto account = f.auth.account();
         account.status = "disabled";
         f.auth.set_account(account);
       }, "disabled", false, std::nullopt, true, {}},
      {"applied, approved", "session", "pending", [](SignInFixture&) {}, "approved", false, "test-session-token", true,
       {}},
      {"no answer", "session", "approved", [](SignInFixture& f) { go_offline(f.service); }, "approved", true,
       "test-session-token", true, {R"({"offline":true})"}},
      {"rejected", "session", "approved", answer(test::Reply::json(R"({"error":"gone"})", 401)), "signed_out",
       false, std::nullopt, false, {}},
      {"forbidden", "session", "approved", answer(test::Reply::json(R"({"error":"denied"})", 403)), "approved", true,
       "test-session-token", true, {}},
      {"server error", "session", "pending", answer(test::Reply::text("oops", 500)), "pending", true, std::nullopt,
       true, {}},
      {"not JSON", "session", "approved", answer(test::Reply::text("<html>")), "approved", false,
       "test-session-token", true, {}},
      {"no account in the reply", "session", "approved", answer(test::Reply::json(R"({"status":"denied"})")),
       "approved", false, "test-session-token", true, {}},
      {"ticket", "ticket", "pending", [](SignInFixture&) {}, "approved", false, std::nullopt, true, {}},
      // The server answered, so it is online; its reply could not be read.
      {"reply cut off", "session", "approved",
       answer(cut_off(test::Reply::json(R"({"status":"disabled","account":{"discordId":"1"}})"))), "approved", false,
       "test-session-token", true, {}},
      {"401 cut off", "session", "approved", answer(cut_off(test::Reply::json(R"({"error":"gone"})", 401))),
       "signed_out", false, std::nullopt, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SignInFixture f;
    // The fake server's account gets the Riot ID first, and only the stored copy then takes the
    // row's status, so the server answers with its own status unless the row changes it.
    auto account = f.auth.account();
    account.riotId = "Ann#EUW";
    f.auth.set_account(account);
    account.status = c.stored_status;
    // Ticket rows store the fake auth's ticket and the rest the service's session token; the check
    // at the end confirms that whichever was stored is the one sent as bearer.
    const std::string token = c.kind == "ticket" ? f.auth.ticket() : f.service.token();
    f.store(c.kind, token, account);
    c.server(f);
    set_session_token(*f.state().server, "before");

    auto answer = f.app.call("auth_state", bj::object{}, 20s);
    EXPECT_EQ(state_of(answer), c.state);
    EXPECT_EQ(offline_of(answer), c.offline);
    EXPECT_EQ(f.bearer(), c.bearer);
    EXPECT_EQ(f.credentials->get(std::string(kSessionTarget)).has_value(), c.kept);
    EXPECT_EQ(f.events("server-status"), c.server_status);
    // No outcome, not even a rejection, raises the auth-required event.
    EXPECT_TRUE(f.events("auth-required").empty());
    auto asked = f.service.requests_to("/auth/status");
    if (!asked.empty()) {
      EXPECT_EQ(asked[0].header("Authorization"), "Bearer " + token);
    }
  }
}

TEST(AuthState, ARejectedSessionIsForgottenUnderBothNames) {
  SignInFixture f;
  f.store("session", f.service.token(), f.auth.account());
  // A second credential under the previous name must be removed along with the current one when
  // the server rejects the session.
  f.credentials->put(std::string(kPreviousSessionTarget), "old");
  f.auth.revoke();
  EXPECT_EQ(f.app.call("auth_state"), Reply(kSignedOut));
  EXPECT_FALSE(f.credentials->get(std::string(kSessionTarget)));
  EXPECT_FALSE(f.credentials->get(std::string(kPreviousSessionTarget)));
  // With both gone, a second check answers signed out locally and sends nothing.
  f.service.server().clear_requests();
  EXPECT_EQ(f.app.call("auth_state"), Reply(kSignedOut));
  EXPECT_TRUE(f.service.server().requests().empty());
}

TEST(AuthState, ASignedInSessionSurvivesARestart) {
  // Both fixtures share this keyring, so whatever the first run stores is what the second run
  // starts with; the inner block ends the first run before the second begins.
  auto keyring = std::make_shared<tarnwick::testing::FakeCredentialStore>();
  std::string service_url;
  {
    SignInFixture first(true, keyring);
    ASSERT_TRUE(first.app.call("sign_in", bj::object{}, 15s));
    ASSERT_TRUE(first.app.call("submit_riot_id", bj::object{{"riotId", "Ann#EUW"}}));
  }
  SignInFixture second(true, keyring);
  EXPECT_FALSE(second.bearer());  // a run starts without a token
  // The new fake service's account gets the same Riot ID, so the status reply agrees with the
  // stored record and no Riot ID is asked for.
  second.auth.set_account({.riotId = "Ann#EUW"});
  auto answer = second.app.call("auth_state");
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(state_of(answer), "approved");
  EXPECT_FALSE(bj::parse(*answer).at("needsRiotId").as_bool());
  // After one status check, the stored session is in use again as the bearer.
  EXPECT_EQ(second.bearer(), second.service.token());
}

TEST(SubmitRiotId, SendsTheTrimmedIdAndKeepsIt) {
  SignInFixture f;
  auto account = f.auth.account();
  account.status = "pending";
  f.store("ticket", f.auth.ticket(), account);
  // The ID is wrapped in a space, a no-break space and a tab, and all of them are trimmed before
  // sending.
  auto answer = f.app.call("submit_riot_id", bj::object{{"riotId", " \u00a0Ann#EUW\t"}});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(state_of(answer), "pending");
  EXPECT_FALSE(bj::parse(*answer).at("needsRiotId").as_bool());

  auto sent = f.service.requests_to("/auth/riot-id");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"riotId":"Ann#EUW"})");
  // The ticket is sent as the bearer for this request, yet the in-memory bearer stays empty
  // because a ticket never grants it.
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + f.auth.ticket());
  EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
  auto stored = load_session(*f.credentials);
  EXPECT_EQ(stored->account.riotId, "Ann#EUW");
  EXPECT_EQ(stored->kind, "ticket");
  EXPECT_FALSE(f.bearer());
}

TEST(SubmitRiotId, AnAcceptedIdIsKeptEvenWhenTheReplyBreaksOff) {
  SignInFixture f;
  f.store("session", f.service.token(), f.auth.account());
  // The server accepts, but the body breaks off. A success status alone is enough to store the ID,
  // unlike the cut-off 400 among the failures.
  f.service.server().on("POST", "/auth/riot-id", cut_off(test::Reply::json(R"({"ok":true})")));
  auto answer = f.app.call("submit_riot_id", bj::object{{"riotId", "Ann#EUW"}});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(load_session(*f.credentials)->account.riotId, "Ann#EUW");
}

TEST(SubmitRiotId, Failures) {
  {
    SignInFixture f;
    // With no stored record, the command fails before any request is sent.
    auto answer = f.app.call("submit_riot_id", bj::object{{"riotId", "Ann#EUW"}});
    EXPECT_EQ(answer.error(), "Not signed in");
    EXPECT_TRUE(f.service.server().requests().empty());
    EXPECT_EQ(f.app.call("submit_riot_id").error(),
              "invalid args `riotId` for command `submit_riot_id`: command submit_riot_id missing required key riotId");
  }
  struct Case {
    test::Reply reply;
    std::string error;
  };
  // A JSON error from a 400 or 401 is passed on as is. An unreadable body, even a cut-off 400,
  // gives the generic save message, and a dropped connection gives the can't-reach one.
  const Case cases[] = {
      {test::Reply::json(R"({"error":"No such Riot ID"})", 400), "No such Riot ID"},
      {test::Reply::json(R"({"error":"expired"})", 401), "expired"},
      {test::Reply::text("<html>oops</html>", 500), "Couldn't save your Riot ID"},
      {test::Reply::dropped(), "Can't reach the Tarnwick server"},
      {cut_off(test::Reply::json(R"({"error":"No such Riot ID"})", 400)), "Couldn't save your Riot ID"},
  };
  for (const auto& c : cases) {
    SignInFixture f;
    f.store("session", f.service.token(), f.auth.account());
    f.service.server().on("POST", "/auth/riot-id", c.reply);
    EXPECT_EQ(f.app.call("submit_riot_id", bj::object{{"riotId", "Ann#EUW"}}, 20s).error(), c.error);
    // On every failure, the stored record keeps no Riot ID and no event is emitted.
    EXPECT_FALSE(load_session(*f.credentials)->account.riotId);
    EXPECT_TRUE(f.app.events().events().empty());
  }
}

TEST(SignOut, TellsTheServerAndForgetsEverything) {
  // The outcome must not depend on reaching the server: either way the sign-out request is
  // recorded, and the session, bearer and cache are cleared.
  for (bool reachable : {true, false}) {
    SCOPED_TRACE(reachable ? "reachable" : "unreachable");
    SignInFixture f;
    f.store("session", f.service.token(), f.auth.account());
    set_session_token(*f.state().server, f.service.token());
    f.state().cache->put("euw1/lol/x", bj::value(1));
    if (!reachable) go_offline(f.service);
    EXPECT_EQ(f.app.call("sign_out", bj::object{}, 15s), Reply(std::string("null")));
    auto sent = f.service.requests_to("/auth/signout");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + f.service.token());
    EXPECT_FALSE(load_session(*f.credentials));
    EXPECT_FALSE(f.bearer());
    EXPECT_EQ(f.state().cache->size(), 0u);
  }
}

TEST(SignOut, WithNothingStoredStillClearsTheTokenAndCache) {
  SignInFixture f;
  set_session_token(*f.state().server, "stray");
  f.state().cache->put("euw1/lol/x", bj::value(1));
  EXPECT_EQ(f.app.call("sign_out"), Reply(std::string("null")));
  EXPECT_TRUE(f.service.server().requests().empty());
  EXPECT_FALSE(f.bearer());
  EXPECT_EQ(f.state().cache->size(), 0u);
}

// A check that is still waiting for the server when the user signs out must
// not store the session again, or bring back the token, when it answers.
TEST(SignOut, WinsOverACheckThatAnswersLater) {
  SignInFixture f;
  f.store("session", f.service.token(), f.auth.account());
  // The status handler blocks on this gate, holding the check in flight until the test opens it.
  std::promise<void> open_gate;
  std::shared_future<void> gate = open_gate.get_future().share();
  const std::string approved = R"({"status":"approved","account":)" + test::account_json(f.auth.account()) + "}";
  f.service.server().on("GET", "/auth/status", [gate, approved](const test::RecordedRequest&) {
    gate.wait();
    return test::Reply::json(approved);
  });

  auto checking = std::async(std::launch::async, [&] { return f.app.call("auth_state", bj::object{}, 20s); });
  // Waiting for the first request ensures the check is already at the server before sign-out
  // starts.
  ASSERT_TRUE(f.service.server().wait_for_requests(1));
  auto signing_out = std::async(std::launch::async, [&] { return f.app.call("sign_out", bj::object{}, 20s); });
  // A sign-out that does not wait for the check tells the server at once;
  // give it the chance before the check's answer comes.
  f.service.server().wait_for_requests(2, 1s);
  open_gate.set_value();

  // The late answer still reaches the check's caller as approved, but it must not undo the
  // sign-out: nothing is stored, there is no bearer and there is exactly one sign-out request.
  EXPECT_EQ(state_of(checking.get()), "approved");
  EXPECT_EQ(signing_out.get(), Reply(std::string("null")));
  EXPECT_FALSE(load_session(*f.credentials));
  EXPECT_FALSE(f.bearer());
  EXPECT_EQ(f.service.requests_to("/auth/signout").size(), 1u);
}

}  // namespace tarnwick::account_commands_test
