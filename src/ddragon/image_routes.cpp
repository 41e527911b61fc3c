/*
 * Maps a ddimg request path to the image it names: the path must pass the byte rule, then the
 * first matching prefix picks the row and the key. The champion art prefix is tested before the
 * plain "/cdn/" prefix; otherwise champion art would fall into the general Data Dragon row.
 * Emblems and augments must end in ".png", while the other rows take their content type from the
 * suffix.
 */
#include "ddragon/image_routes.hpp"

#include "core/ranks/rank.hpp"

namespace tarnwick {

namespace {

constexpr std::string_view kPng = "image/png";
constexpr std::string_view kEmblemPrefix = "/emblem/";
constexpr std::string_view kCdragonPrefix = "/cdragon/";
constexpr std::string_view kAugmentFolder = "assets/ux/cherry/augments/icons/";
constexpr std::string_view kChampionArtPrefix = "/cdn/img/champion/";
constexpr std::string_view kCdnPrefix = "/cdn/";

bool is_path_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
         c == '_' || c == '-';
}

}  // namespace

bool passes_path_rule(std::string_view path) {
  if (path.empty() || path.size() >= 200 || path.find("..") != std::string_view::npos) return false;
  for (char c : path)
    if (!is_path_char(c)) return false;
  return true;
}

std::string_view content_type_by_suffix(std::string_view path) {
  return path.ends_with(".jpg") ? std::string_view("image/jpeg") : kPng;
}

std::optional<ImageRoute> route_image(std::string_view path) {
  if (!passes_path_rule(path)) return std::nullopt;

  // "/emblem/" is 8 bytes and ".png" is 4, so size 12 keeps the length arithmetic from wrapping.
  // For "/emblem/gold.png" (16 bytes), the tier text is substr(8, 16 - 8 - 4), which is "gold".
  if (path.starts_with(kEmblemPrefix) && path.size() >= 12 && path.ends_with(".png")) {
    auto tier = parse_tier(path.substr(kEmblemPrefix.size(), path.size() - kEmblemPrefix.size() - 4));
    if (!tier) return std::nullopt;
    return ImageRoute{ImageRow::Emblem, std::move(*tier), kPng};
  }
  if (path.starts_with(kCdragonPrefix)) {
    std::string_view rest = path.substr(kCdragonPrefix.size());
    // The key keeps the folder, as in "assets/ux/cherry/augments/icons/a.png", so the
    // CommunityDragon path can be rebuilt from it.
    if (!rest.starts_with(kAugmentFolder) || !path.ends_with(".png")) return std::nullopt;
    return ImageRoute{ImageRow::Augment, std::string(rest), kPng};
  }
  if (path.starts_with(kChampionArtPrefix)) {
    std::string_view rest = path.substr(kChampionArtPrefix.size());
    // The art must stay inside its version's "art" folder.
    if (rest.starts_with('/')) return std::nullopt;
    return ImageRoute{ImageRow::ChampionArt, std::string(rest), content_type_by_suffix(path)};
  }
  if (path.starts_with(kCdnPrefix))
    return ImageRoute{ImageRow::DataDragon, std::string(path.substr(1)), content_type_by_suffix(path)};
  return std::nullopt;
}

}  // namespace tarnwick
