#pragma once
// The ground for sign-in tests: the fake service with its sign-in endpoints,
// the real set-up pointed at it with an in-memory credential store, and a
// browser that visits the links the program opens (when asked to).
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "harness/link_follower.hpp"
#include "peers/fake_service_auth.hpp"
#include "support/fake_credentials.hpp"
#include "support/test_app.hpp"

namespace tarnwick::testing {

class SignInFixture {
 public:
  // `credentials`: a store shared with an earlier run; a fresh one by default.
  explicit SignInFixture(bool follow_links = true, std::shared_ptr<FakeCredentialStore> credentials = nullptr);

  test::FakeService service;
  test::FakeAuth auth{service};
  std::shared_ptr<FakeCredentialStore> credentials;
  TestApp app;
  harness::LinkFollower browser;  // declared last: its visits end before the app goes

  AppState& state() { return *app.state(); }
  std::optional<std::string> bearer() { return state().server->read().token; }
  std::vector<std::string> events(const std::string& name);
  // The port announced in the n-th opened start page.
  unsigned short announced_port(std::size_t n = 0);
  // Stores a record as an earlier sign-in would have.
  void store(const std::string& kind, const std::string& token, const test::FakeAccount& account);
};

// Whether something accepts connections on 127.0.0.1:port.
bool port_open(unsigned short port);

}  // namespace tarnwick::testing
