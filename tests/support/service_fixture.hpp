#pragma once
// The ground for tests of the service connection: a fake service server, the
// real set-up pointed at it, a signed-in session, and a request cache on a
// hand-driven clock that shares the application's HTTP client and session.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "peers/fake_service.hpp"
#include "runtime/runtime.hpp"
#include "support/fake_clock.hpp"
#include "support/test_app.hpp"
#include "support/wait.hpp"

namespace tarnwick::testing {

class ServiceFixture {
 public:
  // `prepare` runs before set-up: it may script the service and set more
  // addresses (the update manifest, say); serverUrl points at the service.
  using Prepare = std::function<void(test::FakeService&, Config&)>;
  explicit ServiceFixture(bool signed_in = true, const Prepare& prepare = {});

  test::FakeService service;
  TestApp app;
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  std::shared_ptr<Cache> cache;  // on `clock`, same folders, client and session as the app's

  AppState& state() { return *app.state(); }
  // Events of one name, in the order sent.
  std::vector<std::string> events(const std::string& name);
  template <class T>
  T run(Task<T> task) {
    return app.runtime().block_on(std::move(task));
  }
};

}  // namespace tarnwick::testing
