#pragma once
// The sign-in endpoints of the fake service server, added to a FakeService:
// "/auth/discord/start" (as the browser reaches it: it answers with a
// redirect to the program's callback on 127.0.0.1, as the real server does
// once Discord is done), "/auth/exchange" (checks the PKCE verifier against
// the challenge the start page received), "/auth/status", "/auth/riot-id"
// and "/auth/signout". The session it hands out is the service's token, so
// the Riot pass-through accepts it.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "peers/fake_service.hpp"

namespace tarnwick::test {

struct FakeAccount {
  std::string discordId = "248163264128256512";
  std::string username = "Ann";
  std::optional<std::string> avatarUrl;
  std::optional<std::string> riotId;
  std::string status = "approved";
  bool isAdmin = false;
};

// The account as the server writes it.
std::string account_json(const FakeAccount& account);

// base64url(SHA-256(verifier)), computed here independently of the program.
std::string s256_challenge(const std::string& verifier);

class FakeAuth {
 public:
  explicit FakeAuth(FakeService& service);

  void set_account(FakeAccount account);
  FakeAccount account() const;
  // The exchange hands out a sign-in ticket instead of a session.
  void hand_out_ticket(bool ticket);
  const std::string& ticket() const { return ticket_; }
  // The query the start page sends the browser back with, after
  // "/callback?"; "{code}" stands for a fresh valid code. Default "code={code}".
  void set_callback_query(std::string query);
  // From now on "/auth/status" and "/auth/riot-id" answer 401.
  void revoke();

  // What the start page received, in order.
  std::vector<std::string> challenges() const;

 private:
  Reply start(const RecordedRequest& request);
  Reply exchange(const RecordedRequest& request);
  Reply status(const RecordedRequest& request);
  Reply riot_id(const RecordedRequest& request);
  bool authorised(const RecordedRequest& request) const;  // under mutex_

  FakeService& service_;
  const std::string ticket_ = "fake-sign-in-ticket";
  mutable std::mutex mutex_;
  FakeAccount account_;
  bool hand_out_ticket_ = false;
  bool revoked_ = false;
  std::string callback_query_ = "code={code}";
  std::vector<std::string> challenges_;
  std::vector<std::pair<std::string, std::string>> codes_;  // code, challenge
  int next_code_ = 1;
};

}  // namespace tarnwick::test
