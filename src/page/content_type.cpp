/*
 * Maps a page file's name ending to its Content-Type by a linear scan of fixed pairs, falling back
 * to generic binary when no ending matches.
 */
#include "page/content_type.hpp"

#include <array>
#include <utility>

namespace tarnwick::page {

std::string_view content_type_for(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  for (const auto& [ending, type] : types) {
    // Matching is case-sensitive, so "/logo.PNG" matches no pair and falls through to
    // application/octet-stream; the first matching pair wins.
    if (key.ends_with(ending)) return type;
  }
  return "application/octet-stream";
}

}  // namespace tarnwick::page
