// Images come from Data Dragon and the image cache on disk: any bytes must
// be judged or decoded without fault, a decoded PNG must be one the header
// check accepts, and it must survive our own encoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ddragon/jpeg_header.hpp"
#include "ddragon/png_codec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwick;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)jpeg_header_decodes(bytes);
  const bool header = png_header_decodes(bytes);
  if (auto image = decode_png_rgba(bytes)) {
    if (!header || image->pixels.size() != std::size_t(image->width) * image->height * 4) std::abort();
    auto encoded = encode_png_rgba(*image);
    if (!encoded) std::abort();
    auto back = decode_png_rgba(*encoded);
    if (!back || back->width != image->width || back->height != image->height || back->pixels != image->pixels)
      std::abort();
  }
  return 0;
}
