/*
 * Builds a gzip member from raw bytes: a fixed ten-byte header, then Beast's raw deflate output of
 * the whole input from one finishing write, then the input's CRC-32 and its length, each as four
 * little-endian bytes.
 */
#include "peers/gzip.hpp"

#include <boost/beast/zlib/deflate_stream.hpp>
#include <boost/crc.hpp>

#include <stdexcept>

namespace tarnwick::test {

namespace zlib = boost::beast::zlib;

// Beast's deflater writes a raw deflate stream; gzip wraps it in a fixed
// header and a CRC-32 + length trailer (RFC 1952).
std::string gzip_encode(std::string_view data) {
  zlib::deflate_stream deflater;
  deflater.reset(6, 15, 8, zlib::Strategy::normal);

  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  std::size_t header = out.size();
  // The buffer is sized up front for the deflater's upper bound, so the one write with
  // Flush::finish has room to finish.
  out.resize(header + deflater.upper_bound(data.size()) + 16);

  zlib::z_params zs;
  zs.next_in = data.data();
  zs.avail_in = data.size();
  zs.next_out = out.data() + header;
  zs.avail_out = out.size() - header;
  boost::beast::error_code ec;
  deflater.write(zs, zlib::Flush::finish, ec);
  // A finishing write may report end_of_stream, so that code is let through.
  if (ec && ec != zlib::error::end_of_stream) throw std::runtime_error("gzip_encode: " + ec.message());
  // Trims the buffer to the bytes the deflater actually wrote.
  out.resize(header + zs.total_out);

  boost::crc_32_type crc;
  crc.process_bytes(data.data(), data.size());
  auto put32 = [&out](std::uint32_t v) {
    // Lowest byte first: for example, 0x01020304 is appended as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  put32(crc.checksum());
  put32(static_cast<std::uint32_t>(data.size()));
  return out;
}

}  // namespace tarnwick::test
