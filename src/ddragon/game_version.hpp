#pragma once
// Which version texts the static-data cache accepts. A version becomes a
// folder name on disk and a path segment in Data Dragon addresses, so only a
// plain dotted version number ("14.23.1") is used; anything else counts as
// absent.
#include <boost/json/value.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// current_version.txt, trimmed of Unicode white space; nothing when the file
// is missing, unreadable, not UTF-8 or not a usable version.
std::optional<std::string> read_stored_version(const std::filesystem::path& dir);

// The first element of Data Dragon's version list when it is a usable
// version string (taken as it is, not trimmed).
std::optional<std::string> newest_version_in(const boost::json::value& versions);

}  // namespace tarnwick
