/*
 * Builds the service-test ground in a fixed order. First comes a config pointed at the fake
 * service, then the test app set up from it, then an optional signed-in session. Last comes a
 * second cache that shares the app's folders, HTTP client and session but runs on the fixture's
 * clock.
 */
#include "support/service_fixture.hpp"

#include <thread>

namespace tarnwick::testing {

namespace {
Config make_config(test::FakeService& service, const ServiceFixture::Prepare& prepare) {
  Config config = hermetic_config();
  config.serverUrl = service.base_url();
  // `prepare` runs after serverUrl is set, so it can change that address as well as add others.
  if (prepare) prepare(service, config);
  return config;
}
}  // namespace

// `service` is declared before `app`, so its URL exists when the config is made, and `clock` is
// ready before the body builds the cache.
ServiceFixture::ServiceFixture(bool signed_in, const Prepare& prepare) : app(make_config(service, prepare)) {
  AppState& s = state();
  if (signed_in) set_session_token(*s.server, service.token());
  cache = std::make_shared<Cache>(CacheOptions{.matches_dir = s.cache->matches_dir(),
                                               .api_dir = s.cache->api_dir(),
                                               .client = s.http,
                                               .session = s.server,
                                               .runtime = &app.runtime(),
                                               .capacity = 300,
                                               .clock = clock});
}

std::vector<std::string> ServiceFixture::events(const std::string& name) {
  std::vector<std::string> out;
  for (const auto& event : app.events().events())
    if (event.name == name) out.push_back(event.payload);
  return out;
}

}  // namespace tarnwick::testing
