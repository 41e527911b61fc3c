#pragma once
// The frame header of a JPEG: enough to tell an image from bytes that only
// begin like one.
#include <string_view>

namespace tarnwick {

// True when the bytes start with the start-of-image marker and their marker
// segments lead, within the bytes, to a frame header (SOF0 to SOF15, not the
// table markers that share the range) with a non-zero width, height and
// component count. Nothing after the frame header is read.
bool jpeg_header_decodes(std::string_view bytes);

}  // namespace tarnwick
