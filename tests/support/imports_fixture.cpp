/*
 * Sets up the client-import tests and gives a dispatcher and a log of requests over them. The
 * constructor serves Data Dragon 14.23.1 with the lcu rune fixture and starts a TestApp pointed at
 * that fake. It then puts the fake client's connection straight onto the link and replaces the
 * app's imports with one on the fixture's clock and wall time. requests and body_of both read the
 * fake client's recorded REST requests, so clear_requests changes what they see.
 */
#include "support/imports_fixture.hpp"

#include "app/app_state.hpp"
#include "core/json/json.hpp"
#include "lcu/lockfile.hpp"
#include "support/lcu_fixture.hpp"

namespace tarnwick::testing {

ImportsFixture::ImportsFixture() {
  ddragon.versions(R"(["14.23.1"])");
  ddragon.data_files("14.23.1");
  ddragon.data_file("14.23.1", "runesReforged.json", test::Reply::json(lcu_fixture("runesReforged.json")));
  Config config = lcu_config(certs, install.path());
  config.dataDragonBase = ddragon.base_url();
  app = std::make_unique<TestApp>(config);
  auto& state = *app->state();
  state.lcu->set_connection(parse_lockfile(client.lockfile_text()));
  // The same wiring as set-up, on the hand-driven clock; no command has run yet.
  state.imports = std::make_shared<ClientImports>(ClientImportsPorts{
      state.lcu, state.static_data, clock,
      PresetFiles{app->data_dir() / "rune_presets.json", app->app().shell().main_thread(), [wall = wall_ns] {
                    // The atomic is read on every call, so moving wall_ns in a test renames
                    // presets made after that.
                    return std::chrono::system_clock::time_point(std::chrono::nanoseconds(wall->load()));
                  }}});
}

Reply ImportsFixture::call(const std::string& command, const std::string& args_json) {
  return app->call(command, json::read_strict(args_json).value());
}

std::vector<std::string> ImportsFixture::requests() const {
  std::vector<std::string> out;
  for (const auto& r : client.rest_requests()) out.push_back(r.method + " " + std::string(r.path()));
  return out;
}

std::string ImportsFixture::body_of(const std::string& method, const std::string& path) const {
  for (const auto& r : client.rest_requests())
    if (r.method == method && r.path() == path) return r.body;
  return {};
}

}  // namespace tarnwick::testing
