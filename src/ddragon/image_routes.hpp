#pragma once
// Which image a ddimg path names: the path rule, then the route table.
// Pure: the cache file and the download address follow from the route in
// image_resolver.cpp.
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

enum class ImageRow {
  Emblem,       // "/emblem/{tier}.png": a ranked emblem, scaled before caching
  Augment,      // "/cdragon/assets/ux/cherry/augments/icons/...png" from CommunityDragon
  ChampionArt,  // "/cdn/img/champion/...": splash, loading and tile art, cached per game version
  DataDragon,   // any other "/cdn/..." image, mirrored below "img"
};

struct ImageRoute {
  ImageRow row;
  // Emblem: the tier as parse_tier names it; Augment: the path after
  // "/cdragon/"; ChampionArt: the path after "/cdn/img/champion/";
  // DataDragon: the path without its leading "/".
  std::string key;
  std::string_view content_type;
};

// Shorter than 200 bytes, not empty, no ".." anywhere, and only ASCII
// letters, digits, "/", ".", "_" and "-" (percent-escapes are not decoded).
// Together with the routes' prefixes this keeps every cache file below its
// folder.
bool passes_path_rule(std::string_view path);

// "image/jpeg" for a path ending in ".jpg", else "image/png".
std::string_view content_type_by_suffix(std::string_view path);

// The route of a request path (without its query), or nothing for a 404.
std::optional<ImageRoute> route_image(std::string_view path);

}  // namespace tarnwick
