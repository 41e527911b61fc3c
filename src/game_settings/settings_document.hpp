#pragma once
// The settings document: what travels as a "*.tarnwick-settings" file or a
// share link. Builder, reader and the export time.
#include <boost/json/value.hpp>

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "game_settings/categories.hpp"
#include "game_settings/settings_tree.hpp"
#include "core/result.hpp"

namespace tarnwick::game_settings {

inline constexpr std::string_view kNotASettingsFile = "This isn't a Tarnwick settings file.";
inline constexpr std::string_view kNewerSettingsFile =
    "This settings file is from a newer Tarnwick. Update Tarnwick and try again.";
inline constexpr std::string_view kEmptySettingsFile = "This settings file is empty.";

using CategoryPart = std::pair<SettingsCategory, SettingsPart>;

// A read document as the application keeps it. A pair is present when the
// document names that part inside that category, even with no setting.
struct OpenedSettings {
  std::string from;        // at most 60 characters
  std::string exportedAt;  // at most 60 characters
  std::map<CategoryPart, SettingsTree> categories;

  bool holds(SettingsCategory category) const;
};

// Every setting of the three trees once, under its category; every object's
// members in byte order of their keys. Never fails.
boost::json::value build_settings_document(const ClientSettings& settings, std::string_view from,
                                           std::string_view app, std::string_view exported_at);

// "2026-12-13T18:20:05Z"; a time before 1970 reads as 1970-01-01T00:00:00Z.
std::string format_export_time(std::chrono::system_clock::time_point now);

// Pure. Answers the document or exactly one of the three texts above.
Result<OpenedSettings> parse_settings_document(std::string_view bytes);

}  // namespace tarnwick::game_settings
