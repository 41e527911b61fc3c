#pragma once
// The user settings: who the program shows by default and which service
// server it talks to, stored as settings.json in the data folder.
#include <boost/describe/class.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace tarnwick {

struct Settings {
  std::optional<std::string> gameName;
  std::optional<std::string> tagLine;
  std::string platform = "na1";
  std::optional<std::string> puuid;
  std::string serverUrl;  // set from the configuration's default by make_default_settings
};
BOOST_DESCRIBE_STRUCT(Settings, (), (gameName, tagLine, platform, puuid, serverUrl))

Settings make_default_settings(const std::string& default_server_url);

// Never fails: a missing, unreadable, non-UTF-8 or invalid file gives the
// default record, and the file is left alone.
Settings load_settings(const std::filesystem::path& path, const std::string& default_server_url);

// Lenient reading of the file's text (exposed for tests): byte-order marks,
// the object form and the array form.
std::optional<Settings> parse_settings_text(std::string_view text, const std::string& default_server_url);

// Pretty form, two-space indent, no final line end. Written through a
// temporary file so a crash mid-write cannot reset the identity.
Result<void> save_settings(const std::filesystem::path& path, const Settings& settings);

// The text every failed save answers, before the system's own words.
inline constexpr std::string_view kSaveSettingsFailed = "Could not save settings: ";

std::string serialize_settings(const Settings& settings);
std::string serialize_settings_pretty(const Settings& settings);

}  // namespace tarnwick
