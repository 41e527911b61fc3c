// op.gg's replies come from the network: a JSON body or an event stream,
// the JSON-RPC reply inside, and the tool text inside that. Any bytes must
// give a value or a clean failure at each step, and a value must be JSON
// that the strict reader takes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json/json.hpp"
#include "opgg/mcp_reply.hpp"

namespace {

void check_tool_text(std::string_view text) {
  (void)tarnwick::split_tool_text(text);
  if (auto value = tarnwick::parse_tool_text(text))
    if (!tarnwick::json::read_strict(tarnwick::json::write(*value), 1024)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto reply = tarnwick::read_mcp_body(bytes)) {
    if (auto text = tarnwick::mcp_tool_text(*reply)) check_tool_text(*text);
  }
  // The same bytes as a tool text, so the fuzzer need not wrap them twice.
  check_tool_text(bytes);
  return 0;
}
