// The stored match and kill-timeline records are read back from the cache
// folder, which anything may have written: any bytes must give a record or
// none, and a record must survive its own stored form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "matches/match_codec.hpp"
#include "core/riot/kill_timeline_codec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwick;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto match = decode_match_summary(text)) {
    auto back = decode_match_summary(encode_match_summary(*match));
    if (!back || !(*back == *match)) std::abort();
  }
  if (auto timeline = decode_kill_timeline(text)) {
    auto back = decode_kill_timeline(encode_kill_timeline(*timeline));
    if (!back || !(*back == *timeline)) std::abort();
  }
  return 0;
}
