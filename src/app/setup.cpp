#include "app/setup.hpp"

#include <cstdlib>
#include <system_error>

#include <boost/asio/strand.hpp>

#include "app/app_state.hpp"
#include "app/identity_commands.hpp"
#include "app/update.hpp"
#include "lcu/install_dir.hpp"
#include "lcu/supervisor.hpp"
#include "platform/fatal.hpp"
#include "platform/folder_watch.hpp"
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

// The League install folder, a watcher on it that wakes the supervisor when
// the lockfile changes, and the supervisor itself. Without a watcher (the
// folder may not exist yet) the supervisor still looks for the client.
void start_league_client_supervisor(const AppHandle& app, std::shared_ptr<LcuLink> link) {
  auto install_dir = find_league_install_dir(app.config());
  auto wake = WakeChannel::create(boost::asio::make_strand(app.runtime().executor()));
  auto watcher = platform::FolderWatcher::watch(
      install_dir, [wake](const Result<platform::FolderChange>& change) { lockfile_watch_handler(*wake, change); });
  // Each new connection may hand the client's player over as the identity;
  // that runs as a task of its own so the session goes on at once.
  LcuOnConnect identity_callback = [](const AppHandle& handle) {
    auto state = lookup_app_state(handle);
    if (!state) return;
    // The player source is built here, outside any coroutine: g++ 12 destroys
    // a temporary argument of a coroutine call inside co_await twice.
    CurrentPlayerSource player = [link = state->lcu] { return lcu_current_summoner(*link); };
    handle.runtime().spawn(refresh_identity(handle, std::move(player)));
  };
  spawn_lcu_supervisor({app, std::move(link), install_dir, std::move(wake),
                        watcher ? std::move(*watcher) : nullptr, std::move(identity_callback), LcuTiming{}});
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

  // The service session carries the status events; they reach the page from
  // here on, before anything that sends requests exists.
  state->server = std::make_shared<ServerSession>(state->settings.copy().serverUrl);
  state->server->events().attach(app);
  state->update_target.set(default_update_target());

  // The sign-in state: the keyring that keeps the session (sign_in_cancel,
  // the signal cancel_sign_in fires, is built with the state itself).
  state->credentials = app.shell().credentials();
  if (!state->credentials) state->credentials = platform::make_run_only_credential_store();

  auto lcu = LcuLink::create(app.runtime().executor(), config);
  if (!lcu) platform::fatal_error("http client: " + lcu.error());
  state->lcu = *lcu;

  create_folder_quietly(folders->cache / "matches");
  create_folder_quietly(folders->cache / "api");
  state->cache = std::make_shared<Cache>(CacheOptions{.matches_dir = folders->cache / "matches",
                                                      .api_dir = folders->cache / "api",
                                                      .client = state->http,
                                                      .session = state->server,
                                                      .runtime = &app.runtime(),
                                                      .capacity = 300});
  create_folder_quietly(folders->cache / "ddragon");
  state->static_data = std::make_shared<StaticDataStore>(
      folders->cache / "ddragon", state->http, app.runtime(),
      DragonSources{config.dataDragonBase, config.communityDragonBase});

  state->imports = std::make_shared<ClientImports>(ClientImportsPorts{
      state->lcu, state->static_data, steady_clock_source(),
      PresetFiles{folders->data / "rune_presets.json", app.shell().main_thread(), {}}});

  // A second set-up in one process keeps the first state.
  if (!app.shell().register_state(state)) return app.shell().state();
  start_league_client_supervisor(app, state->lcu);
  spawn_update_check(app);
  return state;
}

}  // namespace tarnwick
