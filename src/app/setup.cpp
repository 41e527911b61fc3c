#include "app/setup.hpp"

#include <chrono>
#include <system_error>

#include <boost/asio/strand.hpp>

#include "app/app_state.hpp"
#include "app/commands/settings_commands.hpp"
#include "app/update/update.hpp"
#include "fs/files.hpp"
#include "game_settings/settings_backup.hpp"
#include "lcu/install_dir.hpp"
#include "lcu/supervisor.hpp"
#include "platform/known_folders.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace stdfs = std::filesystem;

Result<DataFolders> resolve_data_folders(const Config& config, const std::optional<stdfs::path>& data_dir_override) {
  if (data_dir_override) return DataFolders{*data_dir_override, *data_dir_override / "cache"};
  auto data = platform::roaming_data_dir(config.identifier);
  if (!data) return fail(data.error());
  auto cache = platform::local_data_dir(config.identifier);
  if (!cache) return fail(cache.error());
  return DataFolders{*data, *cache};
}

LcuNotifier lcu_notifier(const AppHandle& app) {
  return {app.shell().events, [app] {
            if (auto window = app.shell().main_window()) window->bring_back_if_hidden();
          }};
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

// The League-client supervisor: it finds the install folder off this thread,
// watches it and looks for the client again while it cannot.
void start_league_client_supervisor(const AppHandle& app, std::shared_ptr<LcuLink> link) {
  LcuInstallFinder find_install_dir = [sources = install_dir_sources(app.config().leagueInstallDir)] {
    return find_league_install_dir(sources);
  };
  auto wake = WakeChannel::create(boost::asio::make_strand(app.runtime().executor()));
  link->set_supervisor_wake(wake);
  // Each new connection may hand the client's player over as the identity;
  // that runs as a task of its own so the session goes on at once.
  LcuOnConnect identity_callback = [app] {
    auto state = lookup_app_state(app);
    if (!state) return;
    // Built here, outside any coroutine: the g++ 12 note in runtime/runtime.hpp.
    CurrentPlayerSource player = [link = state->lcu] { return lcu_current_summoner(*link); };
    app.runtime().spawn(refresh_identity(app, std::move(player)));
  };
  spawn_lcu_supervisor({lcu_notifier(app), &app.runtime(), std::move(link), std::move(find_install_dir),
                        std::move(wake), std::move(identity_callback), LcuTiming{}});
}

// A process killed mid-write leaves its temporary beside the file it was
// replacing. Set-up runs after the single-instance guard, so a temporary
// older than a minute belongs to no running writer. The walk runs on the
// blocking pool: the cache folders may hold thousands of files.
Task<void> sweep_stale_temp_files(Runtime* runtime, DataFolders folders) {
  auto sweep = [folders] {
    const auto cutoff = stdfs::file_time_type::clock::now() - std::chrono::minutes(1);
    // An empty data folder is the working folder (as create_folder takes it).
    const stdfs::path data = folders.data.empty() ? stdfs::path(".") : folders.data;
    return fs::remove_stale_temp_files(data, false, cutoff) + fs::remove_stale_temp_files(folders.cache, true, cutoff);
  };
  (void)co_await runtime->run_blocking(std::move(sweep));
}

}  // namespace

Result<std::shared_ptr<AppState>> setup_app(const AppHandle& app, const DataFolders& folders) {
  const Config& config = app.config();

  if (auto r = create_folder(folders.data); !r) return fail(r.error());
  if (auto r = create_folder(folders.cache); !r) return fail(r.error());

  auto http = net::HttpClient::create(app.runtime().executor(),
                                      {.user_agent = config.userAgent, .default_timeout = std::chrono::seconds(15)});
  if (!http) return fail(http.error());

  auto state = std::make_shared<AppState>(app);
  state->folders = folders;
  state->http = *http;
  state->settings = std::make_shared<SettingsStore>(folders.data / "settings.json",
                                                    load_settings(folders.data / "settings.json", config.serverUrl));

  // The service session carries the status events; they reach the page from
  // here on, before anything that sends requests exists.
  state->server = std::make_shared<ServerSession>(state->settings->copy().serverUrl);
  state->server->events().attach(app.shell().events);
  state->update = std::make_shared<UpdateState>(UpdatePorts{.http = state->http,
                                                            .runtime = &app.runtime(),
                                                            .events = app.shell().events,
                                                            .manifest_url = config.updateManifestUrl,
                                                            .public_key = config.updatePublicKey,
                                                            .current_version = config.version});
  state->update->target.set(default_update_target());

  // The sign-in state: the host's keyring, else one for this run only.
  auto credentials = app.shell().credentials();
  if (!credentials) credentials = platform::make_run_only_credential_store();
  state->auth = std::make_shared<AuthSession>(std::move(credentials));

  auto lcu = LcuLink::create(app.runtime().executor(), config.leagueRootCertFile);
  if (!lcu) return fail("League client link: " + lcu.error());
  state->lcu = *lcu;

  create_folder_quietly(folders.cache / "matches");
  create_folder_quietly(folders.cache / "api");
  state->cache = std::make_shared<Cache>(CacheOptions{.matches_dir = folders.cache / "matches",
                                                      .api_dir = folders.cache / "api",
                                                      .client = state->http,
                                                      .session = state->server,
                                                      .runtime = &app.runtime(),
                                                      .capacity = 300});
  // "client_games" is made by the first import that writes an index there.
  state->matches = std::make_shared<MatchData>(MatchDataOptions{
      .cache = state->cache, .client_games_dir = folders.cache / "client_games", .lcu = state->lcu,
      .runtime = &app.runtime(), .own_player = state->settings});
  create_folder_quietly(folders.cache / "ddragon");
  state->static_data = std::make_shared<StaticDataStore>(
      folders.cache / "ddragon", state->http, app.runtime(),
      DragonSources{config.dataDragonBase, config.communityDragonBase});

  state->game_settings = std::make_shared<game_settings::GameSettings>(game_settings::GameSettingsPorts{
      .lcu = state->lcu,
      .server = state->server,
      .http = state->http,
      .runtime = &app.runtime(),
      .install_dir = [dir = config.leagueInstallDir] { return find_league_install_dir(dir); },
      .backup_file = folders.data / game_settings::kBackupFileName,
      .app_text = config.productName + " " + config.version,
      .share_web_host = config.shareWebHost});
  state->players = std::make_shared<Players>(PlayersPorts{
      .cache = state->cache, .runtime = &app.runtime(), .own_player = state->settings});
  state->opgg = std::make_shared<OpggClient>(state->http, OpggClientOptions{.endpoint = config.opggMcpUrl});
  state->performance = std::make_shared<Performance>(PerformancePorts{.matches = state->matches,
                                                                     .static_data = state->static_data,
                                                                     .opgg = state->opgg,
                                                                     .events = app.shell().events,
                                                                     .clock = steady_clock_source(),
                                                                     .cache_dir = folders.cache,
                                                                     .runtime = &app.runtime()});
  state->imports = std::make_shared<ClientImports>(ClientImportsPorts{
      state->lcu, state->static_data, steady_clock_source(),
      PresetFiles{folders.data / "rune_presets.json", app.shell().main_thread(), {}}});

  // A second set-up in one process keeps the first state.
  if (!app.shell().register_state(state)) return app.shell().state();
  start_league_client_supervisor(app, state->lcu);
  spawn_update_check(state->update);
  app.runtime().spawn(sweep_stale_temp_files(&app.runtime(), folders));
  return state;
}

}  // namespace tarnwick
