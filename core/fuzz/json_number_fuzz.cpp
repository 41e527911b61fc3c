// Numbers must read back exactly as the program writes them, and whatever
// JSON the readers take must read back the same once written again.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/json/json.hpp"

namespace {

namespace bj = boost::json;

// Equal as the writer keeps them: doubles bit for bit, a double the writer
// cannot spell (out of range on reading) as the null it becomes.
bool same_written(const bj::value& read, const bj::value& original) {
  if (original.is_double() && !std::isfinite(original.get_double())) return read.is_null();
  if (read.kind() != original.kind()) return false;
  switch (original.kind()) {
    case bj::kind::double_:
      return std::bit_cast<std::uint64_t>(read.get_double()) == std::bit_cast<std::uint64_t>(original.get_double());
    case bj::kind::array: {
      const auto &a = read.get_array(), &b = original.get_array();
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!same_written(a[i], b[i])) return false;
      return true;
    }
    case bj::kind::object: {
      const auto &a = read.get_object(), &b = original.get_object();
      if (a.size() != b.size()) return false;
      for (const auto& member : b) {
        const auto* other = a.if_contains(member.key());
        if (!other || !same_written(*other, member.value())) return false;
      }
      return true;
    }
    default: return read == original;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarnwick;
  // The first eight bytes as a double, written and read back.
  if (size >= sizeof(double)) {
    double d = 0;
    std::memcpy(&d, data, sizeof d);
    if (std::isfinite(d)) {
      auto back = json::read_strict(json::format_double(d));
      if (!back || !back->is_double() ||
          std::bit_cast<std::uint64_t>(back->get_double()) != std::bit_cast<std::uint64_t>(d))
        std::abort();
    }
  }
  // The whole input as a document: what either reader takes survives the writer.
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto strict = json::read_strict(text)) {
    auto back = json::read_strict(json::write(*strict));
    if (!back || !same_written(*back, *strict)) std::abort();
  }
  if (auto lenient = json::read_lenient(text)) {
    auto back = json::read_strict(json::write(*lenient));
    if (!back || !same_written(*back, *lenient)) std::abort();
  }
  return 0;
}
