/*
 * Finds the per-user config and cache folders by the XDG base-directory rules, falling back to
 * folders under HOME.
 */
#include "platform/known_folders.hpp"

#include <cstdlib>

namespace tarnwick::platform {

namespace {

Result<std::filesystem::path> xdg_dir(const char* variable, const char* fallback, const std::string& identifier) {
  // The XDG rules ignore relative values.
  if (const char* value = std::getenv(variable); value && value[0] == '/')
    return std::filesystem::path(value) / identifier;
  const char* home = std::getenv("HOME");
  // An unset or relative HOME gives an error rather than a path relative to the working directory.
  if (!home || home[0] != '/') return fail("Could not find the home folder (HOME is not set)");
  return std::filesystem::path(home) / fallback / identifier;
}

}  // namespace

Result<std::filesystem::path> roaming_data_dir(const std::string& identifier) {
  return xdg_dir("XDG_CONFIG_HOME", ".config", identifier);
}

Result<std::filesystem::path> local_data_dir(const std::string& identifier) {
  return xdg_dir("XDG_CACHE_HOME", ".cache", identifier);
}

}  // namespace tarnwick::platform
