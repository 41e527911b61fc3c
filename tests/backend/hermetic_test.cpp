// No test leaves this machine. Every proxy variable of this test program
// names a loopback port that refuses, so a request to an address some test
// forgot to point at its fake fails at once instead of reaching the real
// host (loopback never goes through a proxy). The test app starts with every
// peer at a dead loopback address and refuses any other; the test below
// shows that a fresh app, asked for every kind of peer, sends nothing that
// a proxy would carry.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cstdlib>
#include <future>
#include <list>

#include "app/app_state.hpp"
#include "app/commands/static_commands.hpp"
#include "app/update/update.hpp"
#include "peers/peer_server.hpp"
#include "runtime/runtime.hpp"
#include "support/test_app.hpp"

namespace tarnwick::hermetic_test {
namespace {

namespace bj = boost::json;
using testing::TestApp;

constexpr const char* kProxyVariables[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"};

class OfflineProxies final : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::string dead = testing::dead_loopback_url();
    for (const char* name : kProxyVariables) ::setenv(name, dead.c_str(), 1);
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
  }
};
[[maybe_unused]] const auto* const offline = ::testing::AddGlobalTestEnvironment(new OfflineProxies);

// Points every proxy variable at `proxy` for the life of the object.
class ProxiesAt {
 public:
  explicit ProxiesAt(const std::string& proxy) {
    for (const char* name : kProxyVariables) env_.emplace_back(name, proxy.c_str());
  }

 private:
  std::list<testing::ScopedEnv> env_;
};

TEST(Hermetic, TheTestAppRefusesAPeerOffLoopback) {
  struct Case {
    std::string Config::* member;
    std::string address;
  };
  const Case cases[] = {
      {&Config::serverUrl, Config{}.serverUrl},
      {&Config::dataDragonBase, "http://127.0.0.1.example.com"},
      {&Config::updateManifestUrl, "http://user@127.0.0.1:9/updates/latest.json"},
      {&Config::liveClientBase, ""},
  };
  for (const auto& c : cases) {
    Config config = testing::hermetic_config();
    config.*c.member = c.address;
    EXPECT_THROW(TestApp{config}, std::invalid_argument) << c.address;
  }
  EXPECT_EQ(testing::non_loopback_peer(testing::hermetic_config()), "");
  TestApp app;
  EXPECT_EQ(app.app().config().leagueInstallDir, app.league_dir().string());
}

TEST(Hermetic, AFreshAppReachesNoPeerOffLoopback) {
  test::PeerServer proxy;  // records whatever a proxy would be asked to carry
  ProxiesAt proxies(proxy.base_url());
  Config config = testing::hermetic_config();
  config.updatePublicKey = "RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3";  // so the update check runs
  TestApp app(config);

  // One request of each peer: the service, the Riot pass-through, Data
  // Dragon, CommunityDragon, op.gg, the running game, the update manifest.
  const std::pair<const char*, bj::object> commands[] = {
      {"test_server", {{"serverUrl", config.serverUrl}}},
      {"get_match_ids", {{"platform", "euw1"}, {"puuid", "p-1"}, {"start", 0}, {"count", 5}}},
      {"get_static", {}},
      {"get_build", {{"championId", 103}, {"position", "mid"}, {"mode", "ranked"}}},
      {"get_live_stats", {}},
  };
  for (const auto& [name, args] : commands) {
    auto reply = app.call(name, args);
    EXPECT_NE(reply ? "" : reply.error(), "test: no answer within the limit") << name;
  }
  std::promise<unsigned> emblem;
  ddimg_protocol_handler(app.app(), "/emblem/gold.png", [&](ImageAnswer answer) { emblem.set_value(answer.status); });
  EXPECT_EQ(emblem.get_future().get(), 404u);
  app.runtime().block_on(check_for_update(app.app()));
  EXPECT_TRUE(proxy.requests().empty()) << proxy.requests().front().target;

  // The same client sends any other host through the proxy, where it shows.
  net::HttpRequest away{.url = "http://tarnwick.invalid/"};
  auto sent = app.runtime().block_on(app.state()->http->send(std::move(away)));
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(proxy.requests().front().target, "http://tarnwick.invalid/");
}

}  // namespace
}  // namespace tarnwick::hermetic_test
