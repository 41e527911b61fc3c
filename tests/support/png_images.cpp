/*
 * Encodes an RGBA test image as PNG, in one of several pixel layouts, through libpng, and makes
 * synthetic images to encode. layout_for turns each pixel into bytes of the chosen colour type and
 * bit depth, building a palette or a transparency key as it goes. write_layout then passes the
 * header, the transparency chunks and the rows to libpng, which appends its output to a string.
 * grey_content, colour_content and with_margins make images; with_claimed_size rewrites a PNG's
 * header so it states a different size.
 */
#include "support/png_images.hpp"

#include <png.h>
#include <zlib.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace tarnwick::testing {

namespace {

// Holds libpng's output in memory; append_bytes reaches it through the I/O pointer.
struct Written {
  std::string bytes;
};

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<Written*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), length);
}
// The output is already in memory, so a flush has nothing to do.
void no_flush(png_structp) {}

// One image's encoding: the libpng header fields, an optional palette with one alpha per entry, a
// flag for a grey transparency key, and each row already encoded as bytes.
struct Layout {
  int color_type = PNG_COLOR_TYPE_RGB_ALPHA;
  int bit_depth = 8;
  std::vector<png_color> palette;
  std::vector<png_byte> palette_alpha;
  bool keyed_grey = false;
  std::vector<std::vector<png_byte>> rows;
};

// So 255 becomes 65535, full scale, and 0 stays 0.
void put16(std::vector<png_byte>& row, std::uint8_t v) {
  row.push_back(v);  // v * 257: the high and low byte are equal
  row.push_back(v);
}

Layout layout_for(const RgbaImage& image, PngKind kind) {
  Layout out;
  std::map<std::uint32_t, png_byte> palette_index;
  for (std::uint32_t y = 0; y < image.height; ++y) {
    auto& row = out.rows.emplace_back();
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      switch (kind) {
        case PngKind::Rgba8: row.insert(row.end(), p, p + 4); break;
        case PngKind::Rgba16:
          for (int c = 0; c < 4; ++c) put16(row, p[c]);
          break;
        // Grey layouts use the red channel as the grey level and ignore green and blue.
        case PngKind::GrayAlpha8: row.insert(row.end(), {p[0], p[3]}); break;
        case PngKind::GrayAlpha16:
          put16(row, p[0]);
          put16(row, p[3]);
          break;
        case PngKind::Gray8KeyedTransparent:
          // One key can stand only for fully transparent pixels, so every pixel must be fully
          // transparent or fully opaque.
          if (p[3] != 0 && p[3] != 255) throw std::invalid_argument("keyed grey knows alpha 0 and 255 only");
          if (p[3] == 255 && p[0] == 0) throw std::invalid_argument("grey 0 is the transparent key");
          // Every transparent pixel becomes 0, whatever its colour.
          row.push_back(p[3] == 0 ? 0 : p[0]);
          break;
        case PngKind::PaletteWithAlpha: {
          // The key packs all four channels, so one colour with two different alphas takes two
          // entries.
          const std::uint32_t key = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | p[2] << 8 | p[3];
          // The next free index is offered; a colour seen before keeps its first index.
          auto [it, added] = palette_index.emplace(key, png_byte(out.palette.size()));
          if (added) {
            // A 257th distinct colour throws, because an index is a single byte.
            if (out.palette.size() == 256) throw std::invalid_argument("more than 256 colours");
            out.palette.push_back(png_color{p[0], p[1], p[2]});
            out.palette_alpha.push_back(p[3]);
          }
          row.push_back(it->second);
          break;
        }
        case PngKind::Rgb8: row.insert(row.end(), p, p + 3); break;
      }
    }
  }
  // The header fields are chosen after the rows; the defaults already fit Rgba8.
  switch (kind) {
    case PngKind::Rgba8: break;
    case PngKind::Rgba16: out.bit_depth = 16; break;
    case PngKind::GrayAlpha8: out.color_type = PNG_COLOR_TYPE_GRAY_ALPHA; break;
    case PngKind::GrayAlpha16:
      out.color_type = PNG_COLOR_TYPE_GRAY_ALPHA;
      out.bit_depth = 16;
      break;
    case PngKind::Gray8KeyedTransparent:
      out.color_type = PNG_COLOR_TYPE_GRAY;
      out.keyed_grey = true;
      break;
    case PngKind::PaletteWithAlpha: out.color_type = PNG_COLOR_TYPE_PALETTE; break;
    case PngKind::Rgb8: out.color_type = PNG_COLOR_TYPE_RGB; break;
  }
  return out;
}

bool write_layout(png_structp png, png_infop info, const RgbaImage* image, Layout* layout, Written* written) {
  // libpng reports errors by longjmp back to this point, so a failure in any libpng call below
  // returns false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, written, append_bytes, no_flush);
  png_set_IHDR(png, info, image->width, image->height, layout->bit_depth, layout->color_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!layout->palette.empty()) {
    // The palette's alphas go into tRNS in the same order as the palette indices.
    png_set_PLTE(png, info, layout->palette.data(), int(layout->palette.size()));
    png_set_tRNS(png, info, layout->palette_alpha.data(), int(layout->palette_alpha.size()), nullptr);
  }
  if (layout->keyed_grey) {
    png_color_16 key{};
    key.gray = 0;
    // Grey 0 is declared transparent, matching the 0 written for transparent pixels.
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  for (auto& row : layout->rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string_view kind_name(PngKind kind) {
  switch (kind) {
    case PngKind::Rgba8: return "rgba8";
    case PngKind::Rgba16: return "rgba16";
    case PngKind::GrayAlpha8: return "grey-alpha8";
    case PngKind::GrayAlpha16: return "grey-alpha16";
    case PngKind::Gray8KeyedTransparent: return "grey8-keyed";
    case PngKind::PaletteWithAlpha: return "palette";
    case PngKind::Rgb8: return "rgb8";
  }
  // Reached only for a value that is none of the enumerators.
  return "?";
}

std::string write_png_as(const RgbaImage& image, PngKind kind) {
  // Layout errors surface here, as invalid_argument, before libpng is used.
  Layout layout = layout_for(image, kind);
  Written written;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = write_layout(png, info, &image, &layout, &written);
  // Freed whether or not the write succeeded, before a failure is reported.
  png_destroy_write_struct(&png, &info);
  if (!ok) throw std::runtime_error("libpng could not write the test image");
  return std::move(written.bytes);
}

// Opaque grey ramp: the level rises 7 per column and 13 per row, shifted 31 per seed; e.g. seed 0,
// x 2, y 1 gives 1 + 27 % 250 = 28.
RgbaImage grey_content(std::uint32_t width, std::uint32_t height, unsigned seed) {
  RgbaImage image = RgbaImage::blank(width, height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      // Levels 1..250: never the transparent key 0.
      const auto level = std::uint8_t(1 + (x * 7 + y * 13 + seed * 31) % 250);
      std::uint8_t* p = image.at(x, y);
      p[0] = p[1] = p[2] = level;
      p[3] = 255;
    }
  return image;
}

RgbaImage colour_content(std::uint32_t width, std::uint32_t height, unsigned seed) {
  RgbaImage image = RgbaImage::blank(width, height);
  // Xorshift state started from `seed`, so equal seeds give equal images.
  std::uint32_t state = 2463534242u + seed;
  for (auto& byte : image.pixels) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Every byte, alpha included, takes the top eight bits of the state, so pixels get random
    // transparency.
    byte = std::uint8_t(state >> 24);
  }
  // Makes the corners opaque, so opaque pixels reach all four edges.
  for (auto [x, y] : {std::pair{0u, 0u}, {width - 1, 0u}, {0u, height - 1}, {width - 1, height - 1}})
    image.at(x, y)[3] = 255;
  return image;
}

RgbaImage with_margins(const RgbaImage& content, std::uint32_t left, std::uint32_t top, std::uint32_t right,
                       std::uint32_t bottom, bool faint) {
  // The margins widen each side; e.g. 10x4 content with left 2, right 3, top 1, bottom 0 gives
  // 15x5.
  RgbaImage image = RgbaImage::blank(content.width + left + right, content.height + top + bottom);
  for (std::uint32_t y = 0; y < image.height; ++y)
    for (std::uint32_t x = 0; x < image.width; ++x) {
      std::uint8_t* p = image.at(x, y);
      const bool inside = x >= left && x < left + content.width && y >= top && y < top + content.height;
      if (inside) {
        const std::uint8_t* c = content.at(x - left, y - top);
        std::copy(c, c + 4, p);
      } else {
        // Invisible, in a colour that would show if it leaked into the result.
        p[0] = 255;
        p[1] = 0;
        p[2] = 255;
        // With faint set, the margin alpha cycles 0 to 8 along the diagonals: nearly invisible,
        // but not fully.
        p[3] = faint ? std::uint8_t((x + y) % 9) : 0;
      }
    }
  return image;
}

std::string with_claimed_size(const std::string& png, std::uint32_t width, std::uint32_t height) {
  // Big-endian, as PNG stores its lengths, sizes and checksums.
  auto be32 = [](std::uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16 & 0xff), char(v >> 8 & 0xff), char(v & 0xff)};
  };
  // The header bytes after the two sizes are fixed here, not copied from `png`.
  std::string body = "IHDR" + be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5);
  // The checksum covers the chunk type and data but not the length.
  auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  // Signature (8), then IHDR: length (4), type and data (17), checksum (4).
  return png.substr(0, 8) + be32(13) + body + be32(crc) + png.substr(33);
}

}  // namespace tarnwick::testing
