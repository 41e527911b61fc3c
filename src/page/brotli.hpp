#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace tarnwick::page {

// Decompresses one raw Brotli stream into `expected_size` bytes; a stream
// that is damaged or expands to another size is an error.
Result<std::string> brotli_decompress(std::string_view stream, std::size_t expected_size);

}  // namespace tarnwick::page
