// The op.gg notation comes from the network: any bytes must give a value or
// a clean failure, and a value must be writable JSON whose objects hold their
// keys in ascending byte order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json/json.hpp"
#include "core/opgg/notation.hpp"

namespace {

void check_sorted(const boost::json::value& v) {
  if (const auto* arr = v.if_array()) {
    for (const auto& e : *arr) check_sorted(e);
  } else if (const auto* obj = v.if_object()) {
    std::string_view previous;
    bool first = true;
    for (const auto& member : *obj) {
      if (!first && !(previous < std::string_view(member.key()))) std::abort();
      previous = member.key();
      first = false;
      check_sorted(member.value());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tarnwick::OpggDeclarations declarations{
      {"Data", {"summary", "positions", "runes"}}, {"Pos", {"name", "stats"}}, {"Twice", {"a", "a"}}};
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto value = tarnwick::parse_opgg_text(text, declarations);
  if (!value) return 0;
  check_sorted(*value);
  // What we write must read back (strings were checked to be UTF-8).
  if (!tarnwick::json::read_strict(tarnwick::json::write(*value), 1024)) std::abort();
  return 0;
}
