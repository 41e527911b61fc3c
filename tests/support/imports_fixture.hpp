#pragma once
// The ground for the client-import tests: the real set-up and dispatcher,
// a fake League client with the imports' state model whose connection is
// published at once (no lockfile, so no supervisor session adds requests of
// its own), a fake Data Dragon whose rune trees have four rows, and the
// Swiftplay pause and the presets' wall clock driven by hand.
#include <boost/json/value.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "peers/fake_ddragon.hpp"
#include "peers/fake_league_client.hpp"
#include "peers/fake_league_client_imports.hpp"
#include "peers/test_certs.hpp"
#include "support/fake_clock.hpp"
#include "support/test_app.hpp"

namespace tarnwick::testing {

class ImportsFixture {
 public:
  ImportsFixture();

  // Dispatches like the page and answers the reply.
  Reply call(const std::string& command, const std::string& args_json);
  // "METHOD path" of every League-client request since the last clear.
  std::vector<std::string> requests() const;
  // The body of the first recorded request with this method and path.
  std::string body_of(const std::string& method, const std::string& path) const;
  void clear_requests() { client.clear_requests(); }

  test::TestCertificates certs;
  TempDir install;
  test::FakeLeagueClient client{certs};
  test::FakeClientImports model{client};
  test::FakeDataDragon ddragon;
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  // The wall clock that names new presets and set-aside files, in ns since 1970.
  std::shared_ptr<std::atomic<std::int64_t>> wall_ns =
      std::make_shared<std::atomic<std::int64_t>>(1'700'000'000'123'456'789);
  std::unique_ptr<TestApp> app;
};

// A legal page of the four-row fixture trees (Domination over Inspiration).
inline constexpr const char* kLegalPage =
    R"({"name":"Ahri mid","primaryStyleId":8100,"subStyleId":8300,)"
    R"("perkIds":[8112,8126,8138,8135,8306,8313,5008,5008,5011]})";

}  // namespace tarnwick::testing
