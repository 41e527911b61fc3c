/*
 * Resizes an RGBA image with a three-lobe Lanczos filter. Pixels become premultiplied floats, are
 * resampled along rows and then along columns, and are turned back into bytes by dividing colour
 * by alpha. Each pass first builds a weight table per output position. The table is clamped at the
 * image edges and normalised, so a flat area keeps its value. A pass whose axis keeps its size is
 * skipped.
 */
#include "ddragon/lanczos.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tarnwick {

namespace {

constexpr double kLobes = 3.0;

double sinc(double x) {
  if (x == 0.0) return 1.0;
  const double px = std::numbers::pi * x;
  return std::sin(px) / px;
}

// The kernel is zero from three units out, which bounds how many source samples any output draws
// on.
double lanczos3(double x) { return std::abs(x) < kLobes ? sinc(x) * sinc(x / kLobes) : 0.0; }

// For each output position along one axis: the first source index and the
// normalised weights of the source samples it draws on (edges clamped).
struct AxisWeights {
  std::vector<std::uint32_t> first;
  // The samples actually used, which is fewer than `taps` where the window is clamped at an edge;
  // only the first `count` weights of a position count.
  std::vector<std::uint32_t> count;
  std::vector<float> weights;  // `taps` per output position
  std::uint32_t taps = 0;
};

AxisWeights axis_weights(std::uint32_t source_size, std::uint32_t target_size) {
  // For example, shrinking 512 to 128 gives scale 4, stretch 4 and support 12, so taps is ceil(24)
  // + 2 = 26.
  const double scale = double(source_size) / double(target_size);
  // Shrinking widens the filter so every source pixel contributes.
  const double stretch = std::max(1.0, scale);
  const double support = kLobes * stretch;
  AxisWeights out;
  out.taps = std::uint32_t(std::ceil(support * 2.0)) + 2;
  out.first.resize(target_size);
  out.count.resize(target_size);
  out.weights.assign(std::size_t(target_size) * out.taps, 0.0f);
  for (std::uint32_t i = 0; i < target_size; ++i) {
    // Source pixel j is centred at j + 0.5, so output 0 at scale 4 sits at 2. Its window is lo 0
    // and hi ceil(14) = 14, which is 14 taps after clamping.
    const double center = (double(i) + 0.5) * scale;
    const auto lo = std::int64_t(std::max(0.0, std::floor(center - support)));
    const auto hi = std::int64_t(std::min(double(source_size), std::ceil(center + support)));
    std::uint32_t n = 0;
    double sum = 0.0;
    float* w = &out.weights[std::size_t(i) * out.taps];
    // The window from floor(center - support) to ceil(center + support) spans at most 2 * support
    // + 2, which `taps` covers, so the `n` bound only guards the buffer.
    for (std::int64_t j = lo; j < hi && n < out.taps; ++j, ++n) {
      // Dividing by stretch widens the kernel when shrinking.
      const double weight = lanczos3((double(j) + 0.5 - center) / stretch);
      w[n] = float(weight);
      sum += weight;
    }
    // Renormalising restores a total weight of 1 after edge clamping drops taps; a zero sum leaves
    // the weights as they are.
    if (sum != 0.0)
      for (std::uint32_t k = 0; k < n; ++k) w[k] = float(w[k] / sum);
    out.first[i] = std::uint32_t(lo);
    out.count[i] = n;
  }
  return out;
}

// Premultiplied float channels, four per pixel.
struct FloatImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<float> data;
};

FloatImage premultiply(const RgbaImage& image) {
  FloatImage out{image.width, image.height, std::vector<float>(image.pixels.size())};
  for (std::size_t p = 0; p < image.pixels.size(); p += 4) {
    const float alpha = static_cast<float>(image.pixels[p + 3]) / 255.0f;
    // Colour is scaled by alpha / 255 while alpha stays on the 0 to 255 scale. For example, red
    // 200 at alpha 128 becomes about 100.4.
    for (int c = 0; c < 3; ++c) out.data[p + c] = static_cast<float>(image.pixels[p + c]) * alpha;
    out.data[p + 3] = image.pixels[p + 3];
  }
  return out;
}

// Rounds to the nearest integer and clamps into 0..255, so ringing below zero or above 255 cannot
// wrap.
std::uint8_t to_byte(float value) { return std::uint8_t(std::clamp(std::lround(value), 0L, 255L)); }

RgbaImage unpremultiply(const FloatImage& image) {
  RgbaImage out = RgbaImage::blank(image.width, image.height);
  for (std::size_t p = 0; p < image.data.size(); p += 4) {
    const std::uint8_t alpha = to_byte(image.data[p + 3]);
    out.pixels[p + 3] = alpha;
    // A pixel that rounds to zero alpha keeps the zero colour from blank().
    if (alpha == 0) continue;
    // Ringing can push colour past what the alpha allows; clamp after.
    const float factor = 255.0f / std::max(image.data[p + 3], 1.0f / 256.0f);
    // Undoing the example, 100.4 * 255 / 128 gives about 200 again.
    for (int c = 0; c < 3; ++c) out.pixels[p + c] = to_byte(image.data[p + c] * factor);
  }
  return out;
}

FloatImage resample_rows(const FloatImage& in, std::uint32_t width) {
  const AxisWeights axis = axis_weights(in.width, width);
  FloatImage out{width, in.height, std::vector<float>(std::size_t(width) * in.height * 4)};
  for (std::uint32_t y = 0; y < in.height; ++y) {
    const float* row = &in.data[std::size_t(y) * in.width * 4];
    float* dst = &out.data[std::size_t(y) * width * 4];
    for (std::uint32_t x = 0; x < width; ++x) {
      const float* w = &axis.weights[std::size_t(x) * axis.taps];
      float acc[4] = {0, 0, 0, 0};
      for (std::uint32_t k = 0; k < axis.count[x]; ++k) {
        // `first + k` stays inside the row because hi was clamped to the source size.
        const float* src = &row[std::size_t(axis.first[x] + k) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += src[c] * w[k];
      }
      for (int c = 0; c < 4; ++c) dst[std::size_t(x) * 4 + c] = acc[c];
    }
  }
  return out;
}

FloatImage resample_columns(const FloatImage& in, std::uint32_t height) {
  const AxisWeights axis = axis_weights(in.height, height);
  const std::size_t stride = std::size_t(in.width) * 4;
  // Zero-filled because each output row is summed with +=.
  FloatImage out{in.width, height, std::vector<float>(stride * height, 0.0f)};
  for (std::uint32_t y = 0; y < height; ++y) {
    const float* w = &axis.weights[std::size_t(y) * axis.taps];
    float* dst = &out.data[std::size_t(y) * stride];
    // Whole rows at a time keep the reads sequential.
    for (std::uint32_t k = 0; k < axis.count[y]; ++k) {
      const float* src = &in.data[std::size_t(axis.first[y] + k) * stride];
      const float weight = w[k];
      for (std::size_t i = 0; i < stride; ++i) dst[i] += src[i] * weight;
    }
  }
  return out;
}

}  // namespace

RgbaImage resample_lanczos3(const RgbaImage& source, std::uint32_t width, std::uint32_t height) {
  if (width == source.width && height == source.height) return source;
  FloatImage image = premultiply(source);
  // The column pass then runs on the already narrowed or widened rows.
  if (width != image.width) image = resample_rows(image, width);
  if (height != image.height) image = resample_columns(image, height);
  return unpremultiply(image);
}

}  // namespace tarnwick
