#include "ddragon/png_codec.hpp"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <vector>

namespace tarnwick {

namespace {

// Emblems are a few hundred pixels a side; the limits only keep a hostile
// file from asking for gigabytes.
constexpr std::uint32_t kMaxSide = 8192;
constexpr std::size_t kMaxPixels = std::size_t(32) << 20;
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(8) << 20;

// libpng reports errors by longjmp to the setjmp in the functions below.
// Everything those functions touch after setjmp lives in these structs,
// reached through a pointer, so nothing is lost or skipped by the jump.
struct ReadState {
  std::string_view input;
  std::size_t offset = 0;
  RgbaImage image;
  std::vector<png_bytep> rows;
};

struct WriteState {
  std::string output;
  std::vector<png_const_bytep> rows;
};

void silent_warning(png_structp, png_const_charp) {}
void failing_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
  auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
  if (state->input.size() - state->offset < length) png_error(png, "truncated");
  std::memcpy(out, state->input.data() + state->offset, length);
  state->offset += length;
}

void write_to_memory(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    state->output.append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    stored = false;
  }
  // Outside the handler: a jump must not leave a catch block.
  if (!stored) png_error(png, "out of memory");
}

void flush_nothing(png_structp) {}

// Reads up to the image data within the limits; false for too many pixels.
// Called after the caller's setjmp: libpng's errors jump back there.
bool read_header_within_limits(png_structp png, png_infop info, ReadState* state) {
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_read_fn(png, state, read_from_memory);
  png_read_info(png, info);
  return std::size_t(png_get_image_width(png, info)) * png_get_image_height(png, info) <= kMaxPixels;
}

bool read_png_header(png_structp png, png_infop info, ReadState* state) {
  if (setjmp(png_jmpbuf(png))) return false;
  return read_header_within_limits(png, info, state);
}

bool read_png(png_structp png, png_infop info, ReadState* state) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (!read_header_within_limits(png, info, state)) return false;

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int color_type = png_get_color_type(png, info);
  const int bit_depth = png_get_bit_depth(png, info);

  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bit_depth == 16) png_set_scale_16(png);
  if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Opaque types get a full alpha channel.
  if (!(color_type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t(width) * 4) return false;

  state->image = RgbaImage::blank(width, height);
  state->rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) state->rows[y] = state->image.at(0, y);
  png_read_image(png, state->rows.data());
  png_read_end(png, nullptr);
  return true;
}

bool write_png(png_structp png, png_infop info, const RgbaImage* image, WriteState* state) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, state, write_to_memory, flush_nothing);
  png_set_IHDR(png, info, image->width, image->height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(state->rows.data()));
  png_write_end(png, nullptr);
  return true;
}

// Runs `read` over `state.input` with a read struct of its own.
bool run_reader(ReadState& state, bool (*read)(png_structp, png_infop, ReadState*)) {
  std::string_view bytes = state.input;
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failing_error, silent_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // A bad allocation inside our own part of the work ends the read too.
  bool ok = false;
  try {
    ok = read(png, info, &state);
  } catch (...) {
    ok = false;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

}  // namespace

std::optional<RgbaImage> decode_png_rgba(std::string_view bytes) {
  ReadState state{bytes};
  if (!run_reader(state, read_png)) return std::nullopt;
  return std::move(state.image);
}

bool png_header_decodes(std::string_view bytes) {
  ReadState state{bytes};
  return run_reader(state, read_png_header);
}

std::optional<std::string> encode_png_rgba(const RgbaImage& image) {
  if (image.width == 0 || image.height == 0 || image.pixels.size() != std::size_t(image.width) * image.height * 4)
    return std::nullopt;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failing_error, silent_warning);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return std::nullopt;
  }
  WriteState state;
  bool ok = false;
  try {
    state.rows.resize(image.height);
    for (std::uint32_t y = 0; y < image.height; ++y) state.rows[y] = image.at(0, y);
    ok = write_png(png, info, &image, &state);
  } catch (...) {
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  if (!ok) return std::nullopt;
  return std::move(state.output);
}

}  // namespace tarnwick
