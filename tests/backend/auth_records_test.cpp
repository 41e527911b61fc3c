// The sign-in records as the credential and the server write them, and the
// proof key of a sign-in.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <array>
#include <cctype>
#include <cstdint>

#include "auth/account_records.hpp"
#include "auth/pkce.hpp"
#include "codec/base64.hpp"

namespace tarnwick::auth_records_test {


namespace {

// A complete account in the server's field order, reused inside larger documents.
constexpr std::string_view kAccount =
    R"({"discordId":"42","username":"Ann","avatarUrl":null,"riotId":"Ann#EUW","status":"approved","isAdmin":true})";

// True when every character is a letter, digit, '-' or '_', the base64url alphabet; the empty text
// passes.
bool url_safe(std::string_view text) {
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

}  // namespace

TEST(ProofKey, MatchesTheRfcExampleAndIsFreshEachTime) {
  // RFC 7636, appendix B.
  constexpr std::array<std::uint8_t, 32> octets = {116, 24,  223, 180, 151, 153, 224, 37,  79, 250, 96,
                                                   125, 216, 173, 187, 186, 22,  212, 37,  77, 105, 214,
                                                   191, 240, 91,  88,  5,   88,  83,  132, 141, 121};
  // The fixed bytes pin the encoder, and the challenge pins the hash step, each against a known
  // output.
  const std::string verifier = base64url_encode(octets);
  EXPECT_EQ(verifier, "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
  EXPECT_EQ(pkce_challenge(verifier), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");

  // Two fresh keys must differ; 43 characters is what 32 bytes give in unpadded base64url.
  auto a = make_proof_key(), b = make_proof_key();
  EXPECT_NE(a.verifier, b.verifier);
  for (const auto& key : {a, b}) {
    EXPECT_EQ(key.verifier.size(), 43u);
    EXPECT_EQ(key.challenge.size(), 43u);
    EXPECT_TRUE(url_safe(key.verifier) && url_safe(key.challenge)) << key.verifier << " " << key.challenge;
    EXPECT_EQ(key.challenge, pkce_challenge(key.verifier));
  }
}

TEST(ProofKey, Base64urlTails) {
  // The bit groups 111110 and 111111 map to '-' and '_'. Three bytes give four characters. Two
  // bytes give 111110 111111 111100, so the third character is '8'. One byte gives 111110 110000,
  // which is "-w". No padding is added.
  const std::uint8_t bytes[] = {0xfb, 0xff, 0xbf};
  EXPECT_EQ(base64url_encode(std::span(bytes, 3)), "-_-_");
  EXPECT_EQ(base64url_encode(std::span(bytes, 2)), "-_8");
  EXPECT_EQ(base64url_encode(std::span(bytes, 1)), "-w");
  EXPECT_EQ(base64url_encode(std::span(bytes, 0)), "");
}

TEST(StoredRecord, WritesCompactInFieldOrderAndReadsBack) {
  Stored stored{"session", "tok", Account{"42", "Ann", std::nullopt, std::nullopt, "pending", false}};
  // The record is written compact in field order, with absent optionals as null; reading it back
  // and writing it again must give the same text.
  const std::string text = write_stored(stored);
  EXPECT_EQ(text,
            R"({"kind":"session","token":"tok","account":{"discordId":"42","username":"Ann","avatarUrl":null,)"
            R"("riotId":null,"status":"pending","isAdmin":false}})");
  auto back = read_stored(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(write_stored(*back), text);
}

TEST(StoredRecord, ReadingRules) {
  const std::string account(kAccount);
  struct Case {
    std::string text;
    bool reads;
  };
  // Either key order, extra keys and the three-element array form all read. A missing or
  // non-string token, a duplicate key, trailing text, a truncated document, a two-element array or
  // an account without status does not.
  const Case cases[] = {
      {R"({"kind":"ticket","token":"t","account":)" + account + "}", true},
      {R"({"token":"t","kind":"ticket","extra":[1,{"x":2}],"account":)" + account + "}", true},
      {R"(["session","t",)" + account + "]", true},
      {R"(["session","t"])", false},
      {R"({"kind":"ticket","account":)" + account + "}", false},
      {R"({"kind":"ticket","kind":"session","token":"t","account":)" + account + "}", false},
      {R"({"kind":"ticket","token":"t","account":)" + account + "} x", false},
      {R"({"kind":"ticket","token":"t","account":{"discordId":"1","username":"A"}})", false},  // no status
      {R"({"kind":"ticket","token":"t","account":)" + account.substr(0, 20), false},
      {R"({"kind":"ticket","token":7,"account":)" + account + "}", false},
  };
  for (const auto& c : cases) EXPECT_EQ(read_stored(c.text).has_value(), c.reads) << c.text;
}

TEST(AccountRecord, OptionalFieldsExtraKeysAndTheArrayForm) {
  auto read = [](std::string_view text) { return read_account(boost::json::parse(text)); };
  // Absent optional fields default to false or empty, and an unknown key is ignored.
  auto minimal = read(R"({"discordId":"1","username":"A","status":"approved","guild":{"x":1}})");
  ASSERT_TRUE(minimal);
  EXPECT_FALSE(minimal->isAdmin);
  EXPECT_FALSE(minimal->avatarUrl);
  EXPECT_FALSE(minimal->riotId);

  // The array form takes five or six elements in field order. Four or seven fail, as does a
  // wrongly typed isAdmin or riotId.
  auto array = read(R"(["1","A","https://cdn.example/a.png","A#1","pending"])");
  ASSERT_TRUE(array);
  EXPECT_EQ(array->avatarUrl, "https://cdn.example/a.png");
  EXPECT_EQ(array->status, "pending");
  EXPECT_TRUE(read(R"(["1","A",null,null,"pending",true])")->isAdmin);
  EXPECT_FALSE(read(R"(["1","A",null,null])"));
  EXPECT_FALSE(read(R"(["1","A",null,null,"pending",true,7])"));
  EXPECT_FALSE(read(R"({"discordId":"1","username":"A","status":"ok","isAdmin":"yes"})"));
  EXPECT_FALSE(read(R"({"discordId":"1","username":"A","status":"ok","riotId":5})"));
}

TEST(ServerReplyRecord, ReadingRules) {
  const std::string account(kAccount);
  // Only status is required in a server reply. The account may be missing, but an account that is
  // present must read, or the whole reply fails.
  auto full = read_server_reply(R"({"status":"approved","session":"s","ticket":null,"account":)" + account + "}");
  ASSERT_TRUE(full) << full.error();
  EXPECT_EQ(full->session, "s");
  EXPECT_FALSE(full->ticket);
  EXPECT_EQ(full->account->username, "Ann");

  auto bare = read_server_reply(R"({"status":"pending","message":"hi"})");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->account);
  EXPECT_TRUE(read_server_reply(R"(["approved",null,"s",)" + account + "]"));
  EXPECT_FALSE(read_server_reply(R"({"session":"s"})"));
  // A duplicate key or non-JSON text is refused.
  EXPECT_FALSE(read_server_reply(R"({"status":"a","status":"b"})"));
  EXPECT_FALSE(read_server_reply("<html>"));
  EXPECT_FALSE(read_server_reply(R"({"status":"approved","account":{"username":"A"}})"));
}

TEST(AuthStateRecord, FromStoredRecordAndSignedOut) {
  EXPECT_EQ(write_auth_state(signed_out_state()),
            R"({"state":"signed_out","account":null,"needsRiotId":false,"offline":false})");
  Stored stored{"ticket", "t", Account{"1", "A", std::nullopt, std::nullopt, "on-hold", false}};
  // The status text is carried over unchanged, and the offline flag comes from the argument.
  auto state = auth_state_from_stored(stored, true);
  EXPECT_EQ(state.state, "on-hold");  // any status text is carried along
  // This is set because the account has no Riot ID.
  EXPECT_TRUE(state.needsRiotId);
  EXPECT_TRUE(state.offline);
  stored.account.riotId = "";  // an empty Riot ID counts as one
  EXPECT_FALSE(auth_state_from_stored(stored, false).needsRiotId);
}

// The bearer needs both kind session and status approved; either one alone is not enough.
TEST(TokenRule, OnlyAnApprovedSessionGrantsTheBearerToken) {
  Stored stored{"session", "t", Account{"1", "A", std::nullopt, std::nullopt, "approved", false}};
  EXPECT_TRUE(grants_bearer_token(stored));
  stored.account.status = "pending";
  EXPECT_FALSE(grants_bearer_token(stored));
  stored.kind = "ticket";
  stored.account.status = "approved";
  EXPECT_FALSE(grants_bearer_token(stored));
}

}  // namespace tarnwick::auth_records_test
