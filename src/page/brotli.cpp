#include "page/brotli.hpp"

#include <brotli/decode.h>

namespace tarnwick::page {

Result<std::string> brotli_decompress(std::string_view stream, std::size_t expected_size) {
  std::string plain(expected_size, '\0');
  std::size_t size = plain.size();
  auto result = BrotliDecoderDecompress(stream.size(), reinterpret_cast<const uint8_t*>(stream.data()), &size,
                                        reinterpret_cast<uint8_t*>(plain.data()));
  // A stream that would expand beyond the buffer fails here as well.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != expected_size) return fail("damaged embedded file");
  return plain;
}

}  // namespace tarnwick::page
