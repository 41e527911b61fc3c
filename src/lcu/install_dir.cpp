/*
 * Finds the League client's install folder when the client runs under Wine. install_dir_sources
 * gathers the inputs from the environment and the current user. find_league_install_dir then tries
 * the sources in a fixed order, moving to the next only when a source gives nothing. The
 * running-client search maps each client executable's path through that process's own Wine prefix.
 * The settings-file search scans the product settings file line by line for the install key. Both
 * accept only a folder that exists, while the configured folder, the environment folder and the
 * final default are returned unchecked.
 */
#include "lcu/install_dir.hpp"

#include <cstdlib>
#include <string_view>

#include "fs/files.hpp"
#include "lcu/wine_paths.hpp"
#include "platform/process_list.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace stdfs = std::filesystem;

namespace {

constexpr std::string_view kProductSettings =
    "C:\\ProgramData\\Riot Games\\Metadata\\league_of_legends.live\\league_of_legends.live.product_settings.yaml";
constexpr std::string_view kDefaultInstall = "C:\\Riot Games\\League of Legends";
constexpr std::string_view kInstallKey = "product_install_full_path:";

bool is_existing_folder(const stdfs::path& path) {
  std::error_code ec;
  return stdfs::is_directory(path, ec);
}

bool is_client_executable(std::string_view argv0) {
  auto slash = argv0.find_last_of("\\/");
  // Only the last path component is compared, lowercased. Both "C:\Riot Games\League of
  // Legends\LeagueClientUx.exe" and a host path ending in "LeagueClient.exe" therefore match.
  std::string name = text::ascii_lower(slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1));
  return name == "leagueclientux.exe" || name == "leagueclient.exe";
}

// The prefix a Wine process runs in: its WINEPREFIX, else its HOME's ".wine".
stdfs::path process_prefix(const InstallDirSources& sources, long pid) {
  auto env = [&](const char* name) { return platform::process_environment(sources.proc_root, pid, name); };
  // Only absolute values are taken. A relative WINEPREFIX or HOME falls through to the user's
  // default prefix.
  if (auto prefix = env("WINEPREFIX"); prefix && prefix->starts_with('/')) return *prefix;
  if (auto home = env("HOME"); home && home->starts_with('/')) return stdfs::path(*home) / ".wine";
  return sources.wine_prefix;
}

std::optional<stdfs::path> from_running_client(const InstallDirSources& sources) {
  for (const auto& process : platform::list_user_processes(sources.proc_root, sources.uid)) {
    const std::string& argv0 = process.argv.front();
    if (!is_client_executable(argv0)) continue;
    std::optional<stdfs::path> image;
    // An absolute argv0 is already a host path. A Windows path is mapped through the prefix of the
    // process that runs it, not the caller's.
    if (argv0.starts_with('/')) image = stdfs::path(argv0);
    else image = map_windows_path(argv0, process_prefix(sources, process.pid));
    // A path that cannot be mapped or has no parent moves on to the next process.
    if (!image || !image->has_parent_path()) continue;
    stdfs::path folder = image->parent_path();
    // The first matching process whose folder exists wins.
    if (is_existing_folder(folder)) return folder;
  }
  return std::nullopt;
}

std::string_view strip_quotes(std::string_view value) {
  while (value.starts_with('"')) value.remove_prefix(1);
  while (value.ends_with('"')) value.remove_suffix(1);
  return value;
}

std::optional<stdfs::path> from_product_settings(const InstallDirSources& sources) {
  auto file = map_windows_path(kProductSettings, sources.wine_prefix);
  if (!file) return std::nullopt;
  auto text = fs::read_file(*file);
  // An unreadable file or invalid UTF-8 makes this whole source give nothing.
  if (!text || !text::is_valid_utf8(*text)) return std::nullopt;
  std::string_view rest = *text;
  while (!rest.empty()) {
    auto end = rest.find('\n');
    std::string_view line = text::trim(rest.substr(0, end));
    // A last line without a trailing newline is still read, because npos takes the rest of the
    // text.
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (!line.starts_with(kInstallKey)) continue;
    // Not parsed as YAML: other quoting or escapes stay part of the value.
    std::string_view value = strip_quotes(text::trim(line.substr(kInstallKey.size())));
    std::optional<stdfs::path> folder =
        value.starts_with('/') ? std::optional<stdfs::path>(value) : map_windows_path(value, sources.wine_prefix);
    // A key line whose folder does not exist does not stop the scan; later key lines are still
    // tried.
    if (folder && is_existing_folder(*folder)) return folder;
  }
  return std::nullopt;
}

}  // namespace

InstallDirSources install_dir_sources(std::string configured) {
  InstallDirSources sources;
  sources.configured = std::move(configured);
  // An empty TARNWICK_LEAGUE_DIR is treated as unset.
  if (const char* dir = std::getenv("TARNWICK_LEAGUE_DIR"); dir && *dir) sources.env_dir = dir;
  sources.uid = platform::current_user_id();
  sources.wine_prefix = default_wine_prefix();
  return sources;
}

stdfs::path find_league_install_dir(const InstallDirSources& sources) {
  if (!sources.configured.empty()) return sources.configured;
  if (sources.env_dir && !sources.env_dir->empty()) return *sources.env_dir;
  if (auto folder = from_running_client(sources)) return *folder;
  if (auto folder = from_product_settings(sources)) return *folder;
  // When the default cannot be mapped into the prefix, the bare Windows path is returned.
  if (auto folder = map_windows_path(kDefaultInstall, sources.wine_prefix)) return *folder;
  return stdfs::path(kDefaultInstall);
}

stdfs::path find_league_install_dir(std::string configured) {
  return find_league_install_dir(install_dir_sources(std::move(configured)));
}

}  // namespace tarnwick
