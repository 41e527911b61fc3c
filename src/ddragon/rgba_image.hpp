#pragma once
// An 8-bit RGBA image in memory, rows top to bottom, no padding.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwick {

struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes: R, G, B, A

  static RgbaImage blank(std::uint32_t width, std::uint32_t height) {
    return {width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0)};
  }
  std::uint8_t* at(std::uint32_t x, std::uint32_t y) { return &pixels[(std::size_t(y) * width + x) * 4]; }
  const std::uint8_t* at(std::uint32_t x, std::uint32_t y) const {
    return &pixels[(std::size_t(y) * width + x) * 4];
  }

  friend bool operator==(const RgbaImage&, const RgbaImage&) = default;
};

}  // namespace tarnwick
