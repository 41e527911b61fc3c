/*
 * Decodes an emblem PNG, finds the box around its visible pixels, copies that box out, works out
 * the size whose longer side is 160, then resamples with Lanczos-3 and re-encodes it.
 */
#include "ddragon/emblem_scaling.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ddragon/lanczos.hpp"
#include "ddragon/png_codec.hpp"

namespace tarnwick {

namespace {

std::uint32_t scaled_side(std::uint32_t side, float factor) {
  const float product = float(side) * factor;
  // Rounding can give 0 for a very thin side, so the result is clamped to 1.
  return std::max<std::uint32_t>(1, std::uint32_t(std::lround(product)));
}

RgbaImage crop(const RgbaImage& image, const PixelBox& box) {
  RgbaImage out = RgbaImage::blank(box.width, box.height);
  for (std::uint32_t y = 0; y < box.height; ++y)
    std::memcpy(out.at(0, y), image.at(box.left, box.top + y), std::size_t(box.width) * 4);
  return out;
}

}  // namespace

std::optional<PixelBox> visible_box(const RgbaImage& image) {
  // The bounds start as an empty range, so the first visible pixel sets all four of them.
  std::uint32_t left = image.width, top = image.height, right = 0, bottom = 0;
  bool any = false;
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      if (image.at(x, y)[3] <= kEmblemAlphaThreshold) continue;
      any = true;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (!any) return std::nullopt;
  // The bounds are inclusive, hence the plus one: visible columns 3 to 10 give a width of 8.
  return PixelBox{left, top, right - left + 1, bottom - top + 1};
}

std::pair<std::uint32_t, std::uint32_t> emblem_size(std::uint32_t width, std::uint32_t height) {
  // For a 320 x 80 box the factor is 0.5, which gives 160 x 40.
  const float factor = kEmblemSide / float(std::max(width, height));
  return {scaled_side(width, factor), scaled_side(height, factor)};
}

std::optional<std::string> shrink_emblem_png(std::string_view png) {
  auto image = decode_png_rgba(png);
  if (!image) return std::nullopt;
  auto box = visible_box(*image);
  if (!box) return std::nullopt;
  RgbaImage visible = crop(*image, *box);
  // Frees the full decoded image before resampling.
  image.reset();
  auto [width, height] = emblem_size(visible.width, visible.height);
  return encode_png_rgba(resample_lanczos3(visible, width, height));
}

}  // namespace tarnwick
