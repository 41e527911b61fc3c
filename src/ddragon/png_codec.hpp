#pragma once
// PNG in and out through libpng.
#include <optional>
#include <string>
#include <string_view>

#include "ddragon/rgba_image.hpp"

namespace tarnwick {

// Any PNG colour type and bit depth, converted to 8-bit RGBA (palette and
// grey expanded, transparency chunks turned into alpha, 16-bit channels
// reduced). Nothing for bytes that are not a whole PNG, or for an image
// larger than the decoder's limits.
std::optional<RgbaImage> decode_png_rgba(std::string_view bytes);

// True when the bytes start like a PNG this decoder would take: the
// signature, a well-formed IHDR within the decoder's limits and the chunks
// before the image data. The image data itself is not decoded.
bool png_header_decodes(std::string_view bytes);

// 8-bit RGBA (colour type 6), not interlaced, fast compression with
// adaptive per-row filtering.
std::optional<std::string> encode_png_rgba(const RgbaImage& image);

}  // namespace tarnwick
