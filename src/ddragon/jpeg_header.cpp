#include "ddragon/jpeg_header.hpp"

#include <cstddef>
#include <cstdint>

namespace tarnwick {

namespace {

constexpr std::uint8_t kSoi = 0xd8;
constexpr std::uint8_t kEoi = 0xd9;
constexpr std::uint8_t kSos = 0xda;

std::uint8_t byte_at(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

std::size_t u16_at(std::string_view bytes, std::size_t at) {
  return std::size_t(byte_at(bytes, at)) << 8 | byte_at(bytes, at + 1);
}

// 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC (arithmetic conditioning)
// share the range but are no frame headers.
bool is_frame_header(std::uint8_t marker) {
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool stands_alone(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7); }

// Length, precision, height, width, component count, then three bytes per
// component, all inside the declared length.
bool frame_header_is_sound(std::string_view segment) {
  if (segment.size() < 8) return false;
  std::size_t height = u16_at(segment, 3);
  std::size_t width = u16_at(segment, 5);
  std::size_t components = byte_at(segment, 7);
  return height > 0 && width > 0 && components > 0 && segment.size() >= 8 + 3 * components;
}

}  // namespace

bool jpeg_header_decodes(std::string_view bytes) {
  if (bytes.size() < 2 || byte_at(bytes, 0) != 0xff || byte_at(bytes, 1) != kSoi) return false;
  std::size_t at = 2;
  while (at < bytes.size()) {
    if (byte_at(bytes, at) != 0xff) return false;  // a segment must start with a marker
    while (at < bytes.size() && byte_at(bytes, at) == 0xff) ++at;  // fill bytes
    if (at >= bytes.size()) return false;
    std::uint8_t marker = byte_at(bytes, at++);
    if (stands_alone(marker)) continue;
    if (marker == 0x00 || marker == kSoi || marker == kEoi || marker == kSos) return false;  // no frame before
    if (bytes.size() - at < 2) return false;
    std::size_t length = u16_at(bytes, at);
    if (length < 2 || bytes.size() - at < length) return false;
    if (is_frame_header(marker)) return frame_header_is_sound(bytes.substr(at, length));
    at += length;
  }
  return false;
}

}  // namespace tarnwick
