#pragma once
// Ranked emblems as the page shows them: the transparent margins of the
// downloaded PNG cut away and the rest scaled so that its longer side is
// 160 pixels. Pure and processor-bound: run it on the blocking pool.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ddragon/rgba_image.hpp"

namespace tarnwick {

// A pixel is visible when its alpha is above this.
inline constexpr std::uint8_t kEmblemAlphaThreshold = 8;
inline constexpr float kEmblemSide = 160.0f;

struct PixelBox {
  std::uint32_t left, top, width, height;
};

// The smallest box holding every visible pixel; nothing when none is.
std::optional<PixelBox> visible_box(const RgbaImage& image);

// The size a box of `width` x `height` is scaled to: factor and products in
// single precision, halves rounded away from zero, never below 1.
std::pair<std::uint32_t, std::uint32_t> emblem_size(std::uint32_t width, std::uint32_t height);

// PNG in, trimmed and scaled 8-bit RGBA PNG out; nothing for bytes that are
// not a PNG, an image without a visible pixel, or a failed encode.
std::optional<std::string> shrink_emblem_png(std::string_view png);

}  // namespace tarnwick
