#pragma once
// Where the League client is installed. Never fails: when nothing better is
// found the answer is the default install folder inside the Wine prefix,
// whether or not it exists.
#include <filesystem>
#include <optional>
#include <string>


namespace tarnwick {

// Everything discovery looks at, so tests can hand in their own world.
struct InstallDirSources {
  std::string configured;              // the configuration's install folder; empty: none
  std::optional<std::string> env_dir;  // TARNWICK_LEAGUE_DIR
  std::filesystem::path proc_root = "/proc";
  unsigned uid = 0;                    // only this user's processes are trusted
  std::filesystem::path wine_prefix;   // this user's prefix, for the settings file and the default
};

// This machine's sources: the environment, /proc, the current user.
// `configured`: the configuration's install folder; empty: none.
InstallDirSources install_dir_sources(std::string configured);

// thread: any (blocking: the process list and small file reads). In order:
// the configured folder, TARNWICK_LEAGUE_DIR, the folder of a running
// LeagueClientUx.exe or LeagueClient.exe of the same user (its Windows path
// mapped through that process's Wine prefix), the product settings file's
// "product_install_full_path:", then "C:\Riot Games\League of Legends".
std::filesystem::path find_league_install_dir(const InstallDirSources& sources);
std::filesystem::path find_league_install_dir(std::string configured);

}  // namespace tarnwick
