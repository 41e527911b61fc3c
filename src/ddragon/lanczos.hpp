#pragma once
// Lanczos3 resampling of an RGBA image, one pass per direction, over
// premultiplied alpha so that transparent pixels lend no colour to their
// visible neighbours.
#include <cstdint>

#include "ddragon/rgba_image.hpp"

namespace tarnwick {

// `width` and `height` at least 1. The same size answers a plain copy.
RgbaImage resample_lanczos3(const RgbaImage& source, std::uint32_t width, std::uint32_t height);

}  // namespace tarnwick
