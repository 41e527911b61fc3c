#pragma once
// Test images: RGBA pictures with transparent margins, written as PNG in the
// colour types and bit depths a downloaded emblem may come in.
#include <cstdint>
#include <string>
#include <string_view>

#include "ddragon/rgba_image.hpp"

namespace tarnwick::testing {

enum class PngKind {
  Rgba8,
  Rgba16,
  GrayAlpha8,
  GrayAlpha16,
  Gray8KeyedTransparent,   // grey, tRNS marks grey 0 as transparent
  PaletteWithAlpha,        // palette, tRNS gives each entry its alpha
  Rgb8,                    // opaque
};

std::string_view kind_name(PngKind kind);

// Writes `image` in `kind`. The picture must fit the kind: grey kinds take
// the red channel as the grey level; the keyed-grey kind knows only alpha 0
// (written as grey 0) and 255; the palette kind at most 256 colours.
std::string write_png_as(const RgbaImage& image, PngKind kind);

// Grey content of `width` x `height`: levels vary with x and y, alpha 255,
// so it fits every kind. `seed` varies the pattern.
RgbaImage grey_content(std::uint32_t width, std::uint32_t height, unsigned seed = 0);

// Content of any colour and alpha (each alpha above the emblem threshold on
// the four corners, so the visible box is the whole picture).
RgbaImage colour_content(std::uint32_t width, std::uint32_t height, unsigned seed = 0);

// `content` inside invisible margins whose pixels carry a colour of their
// own, which must not matter: alpha 0 to 8 when `faint`, else alpha 0 (the
// form the keyed-grey and palette kinds can hold).
RgbaImage with_margins(const RgbaImage& content, std::uint32_t left, std::uint32_t top, std::uint32_t right,
                       std::uint32_t bottom, bool faint = true);

// `png` with its IHDR chunk replaced by one that claims `width` x `height`
// (8-bit RGBA), checksum and all: the rest of the file no longer fits it.
std::string with_claimed_size(const std::string& png, std::uint32_t width, std::uint32_t height);

}  // namespace tarnwick::testing
