#include "app/setup.hpp"

#include <cstdlib>
#include <system_error>

#include "app/app_state.hpp"
#include "platform/known_folders.hpp"

namespace tarnwick {

namespace stdfs = std::filesystem;

Result<DataFolders> resolve_data_folders(const Config& config) {
  if (const char* dir = std::getenv("TARNWICK_DATA_DIR")) {
    stdfs::path data(dir);
    return DataFolders{data, data / "cache"};
  }
  auto data = platform::roaming_data_dir(config.identifier);
  if (!data) return fail(data.error());
  auto cache = platform::local_data_dir(config.identifier);
  if (!cache) return fail(cache.error());
  return DataFolders{*data, *cache};
}

namespace {

Result<void> create_folder(const stdfs::path& path) {
  // An empty data folder means the working folder, which exists.
  if (path.empty()) return {};
  std::error_code ec;
  stdfs::create_directories(path, ec);
  if (ec) return fail(ec.message());
  return {};
}

void create_folder_quietly(const stdfs::path& path) {
  std::error_code ec;
  stdfs::create_directories(path, ec);
}

}  // namespace

Result<std::shared_ptr<AppState>> setup_app(const AppHandle& app) {
  const Config& config = app.config();

  auto folders = resolve_data_folders(config);
  if (!folders) return fail(folders.error());
  if (auto r = create_folder(folders->data); !r) return fail(r.error());
  if (auto r = create_folder(folders->cache); !r) return fail(r.error());

  auto http = net::HttpClient::create(app.runtime().executor(),
                                      {.user_agent = config.userAgent, .default_timeout = std::chrono::seconds(15)});
  if (!http) return fail(http.error());

  auto state = std::make_shared<AppState>(app);
  state->settings_path = folders->data / "settings.json";
  state->client_games_dir = folders->cache / "client_games";
  state->cache_dir = folders->cache;
  state->http = *http;
  state->settings.set(load_settings(state->settings_path, config.serverUrl));

  create_folder_quietly(folders->cache / "matches");
  create_folder_quietly(folders->cache / "api");
  create_folder_quietly(folders->cache / "ddragon");

  // A second set-up in one process keeps the first state.
  if (!app.shell().register_state(state)) return app.shell().state();
  return state;
}

}  // namespace tarnwick
