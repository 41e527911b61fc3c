/*
 * Adds the sign-in flow to a FakeService: the constructor registers five handlers on its server,
 * and they share one account, a list of issued codes and a revoked flag under a mutex. A start
 * request records the PKCE challenge and issues a numbered code; exchange accepts that code only
 * together with a verifier whose SHA-256 base64url form equals the recorded challenge, then clears
 * revocation and hands out the service token or the ticket. Status and riot-id require either of
 * those as bearer until revoke() or a sign-out sets the flag again.
 */
#include "peers/fake_service_auth.hpp"

#include <openssl/evp.h>

#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>

namespace tarnwick::test {

namespace bj = boost::json;

namespace {

std::string base64url(const unsigned char* bytes, std::size_t size) {
  // OpenSSL writes standard base64 with padding; turn it into the URL form.
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(size));
  // The returned count excludes the NUL, so the string shrinks to the encoded text; padding is
  // then stripped, giving 43 characters for a 32-byte digest.
  out.resize(static_cast<std::size_t>(n));
  while (!out.empty() && out.back() == '=') out.pop_back();
  for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return out;
}

// Returns the raw, undecoded value of the first parameter named exactly name, so "ports=1" does
// not match "port"; a missing query, a missing parameter or a parameter without "=" gives an empty
// string. For "/auth/discord/start?port=5123&challenge=abc" and "port" it returns "5123".
std::string query_value(std::string_view target, std::string_view name) {
  auto q = target.find('?');
  if (q == std::string_view::npos) return {};
  std::string_view query = target.substr(q + 1);
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view piece = query.substr(0, amp);
    if (piece.starts_with(name) && piece.size() > name.size() && piece[name.size()] == '=')
      return std::string(piece.substr(name.size() + 1));
    if (amp == std::string_view::npos) break;
    query = query.substr(amp + 1);
  }
  return {};
}

bj::value optional_text(const std::optional<std::string>& text) {
  // An empty optional becomes JSON null rather than an absent field.
  return text ? bj::value(*text) : bj::value(nullptr);
}

}  // namespace

std::string account_json(const FakeAccount& account) {
  bj::object o;
  o["discordId"] = account.discordId;
  o["username"] = account.username;
  o["avatarUrl"] = optional_text(account.avatarUrl);
  o["riotId"] = optional_text(account.riotId);
  o["status"] = account.status;
  o["isAdmin"] = account.isAdmin;
  return bj::serialize(o);
}

std::string s256_challenge(const std::string& verifier) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(verifier.data(), verifier.size(), digest, &size, EVP_sha256(), nullptr);
  return base64url(digest, size);
}

FakeAuth::FakeAuth(FakeService& service) : service_(service) {
  auto& server = service.server();
  // The handlers capture this, so the FakeAuth must outlive any request the server can still
  // answer.
  server.on("GET", "/auth/discord/start", [this](const RecordedRequest& r) { return start(r); });
  server.on("POST", "/auth/exchange", [this](const RecordedRequest& r) { return exchange(r); });
  server.on("GET", "/auth/status", [this](const RecordedRequest& r) { return status(r); });
  server.on("POST", "/auth/riot-id", [this](const RecordedRequest& r) { return riot_id(r); });
  server.on("POST", "/auth/signout", [this](const RecordedRequest&) {
    std::lock_guard lock(mutex_);
    revoked_ = true;
    return Reply::json(R"({"ok":true})");
  });
}

void FakeAuth::set_account(FakeAccount account) {
  std::lock_guard lock(mutex_);
  account_ = std::move(account);
}

FakeAccount FakeAuth::account() const {
  std::lock_guard lock(mutex_);
  return account_;
}

void FakeAuth::hand_out_ticket(bool ticket) {
  std::lock_guard lock(mutex_);
  hand_out_ticket_ = ticket;
}

void FakeAuth::set_callback_query(std::string query) {
  std::lock_guard lock(mutex_);
  callback_query_ = std::move(query);
}

void FakeAuth::revoke() {
  std::lock_guard lock(mutex_);
  revoked_ = true;
}

std::vector<std::string> FakeAuth::challenges() const {
  std::lock_guard lock(mutex_);
  return challenges_;
}

Reply FakeAuth::start(const RecordedRequest& request) {
  const std::string port = query_value(request.target, "port");
  const std::string challenge = query_value(request.target, "challenge");
  std::lock_guard lock(mutex_);
  // The challenge is recorded even when it is empty or missing, so challenges() shows exactly what
  // each start request sent.
  challenges_.push_back(challenge);
  char code[32];
  // The counter is zero-padded to six digits, so the first code is "fake-discord-code-000001".
  std::snprintf(code, sizeof code, "fake-discord-code-%06d", next_code_++);
  codes_.emplace_back(code, challenge);
  std::string query = callback_query_;
  // Only the first "{code}" (six characters) is replaced; a callback query without it sends the
  // browser back without a valid code.
  if (auto at = query.find("{code}"); at != std::string::npos) query.replace(at, 6, code);
  return Reply{302, {{"Location", "http://127.0.0.1:" + port + "/callback?" + query}}, "Redirecting"};
}

Reply FakeAuth::exchange(const RecordedRequest& request) {
  bj::error_code ec;
  auto body = bj::parse(request.body, ec);
  const auto* o = ec ? nullptr : body.if_object();
  const auto* code = o ? o->if_contains("code") : nullptr;
  const auto* verifier = o ? o->if_contains("verifier") : nullptr;
  // Both fields must be present and strings; a body that is not JSON or not an object fails the
  // same way.
  if (!code || !verifier || !code->is_string() || !verifier->is_string())
    return Reply::json(R"({"error":"invalid_request"})", 400);

  std::lock_guard lock(mutex_);
  // The verifier is hashed here, and a code matches only when paired with the challenge sent at
  // start, so a correct code with the wrong verifier gets invalid_grant.
  const std::string challenge = s256_challenge(std::string(verifier->as_string()));
  auto used = std::find_if(codes_.begin(), codes_.end(), [&](const auto& entry) {
    return entry.first == code->as_string() && entry.second == challenge;
  });
  if (used == codes_.end()) return Reply::json(R"({"error":"invalid_grant"})", 400);
  // Erasing makes a second exchange with the same code fail with invalid_grant.
  codes_.erase(used);  // a code is good for one exchange
  // A successful exchange restores access after revoke() or a sign-out.
  revoked_ = false;
  std::string reply = R"({"status":")" + account_.status + "\",";
  // With the default account this yields
  // {"status":"approved","session":"test-session-token","account":{...}}, or a "ticket" field in
  // place of "session" when tickets are handed out.
  reply += hand_out_ticket_ ? R"("ticket":")" + ticket_ + "\"," : R"("session":")" + service_.token() + "\",";
  reply += R"("account":)" + account_json(account_) + "}";
  return Reply::json(std::move(reply));
}

bool FakeAuth::authorised(const RecordedRequest& request) const {
  auto header = request.header("Authorization");
  // Revocation wins over a correct token; either the service token or the ticket is accepted.
  if (revoked_ || !header) return false;
  return *header == "Bearer " + service_.token() || *header == "Bearer " + ticket_;
}

Reply FakeAuth::status(const RecordedRequest& request) {
  std::lock_guard lock(mutex_);
  if (!authorised(request)) return Reply::json(R"({"error":"unauthorized"})", 401);
  return Reply::json(R"({"status":")" + account_.status + R"(","account":)" + account_json(account_) + "}");
}

Reply FakeAuth::riot_id(const RecordedRequest& request) {
  std::lock_guard lock(mutex_);
  if (!authorised(request)) return Reply::json(R"({"error":"unauthorized"})", 401);
  bj::error_code ec;
  auto body = bj::parse(request.body, ec);
  const auto* o = ec ? nullptr : body.if_object();
  const auto* riot_id = o ? o->if_contains("riotId") : nullptr;
  if (!riot_id || !riot_id->is_string()) return Reply::json(R"({"error":"riotId is required"})", 400);
  // The new Riot ID shows up in later status and exchange answers.
  account_.riotId = std::string(riot_id->as_string());
  return Reply::json(R"({"ok":true})");
}

}  // namespace tarnwick::test
