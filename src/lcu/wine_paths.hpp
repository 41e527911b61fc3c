#pragma once
// The League client runs under Wine: the Windows paths it reports (its own
// image path, the install path in its product settings) name files inside a
// Wine prefix. These helpers turn them into paths of this system.
#include <filesystem>
#include <optional>
#include <string_view>

namespace tarnwick {

// $WINEPREFIX when absolute, else ~/.wine; empty when neither is known.
std::filesystem::path default_wine_prefix();

// "X:\a\b" or "X:/a/b" inside `prefix`: the drive through the prefix's
// "dosdevices" links (drive C falls back to "drive_c"), then each component,
// matched without regard to ASCII case when no exact entry exists, as Wine
// does. "." and ".." are resolved first, as Windows does, and ".." stops at
// the drive's root, so the answer never leaves the drive. Nullopt for text
// that is not a drive-letter path or is longer than any path can be (4096
// bytes).
std::optional<std::filesystem::path> map_windows_path(std::string_view windows_path,
                                                      const std::filesystem::path& prefix);

}  // namespace tarnwick
