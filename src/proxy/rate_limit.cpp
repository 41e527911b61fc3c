/*
 * Turns a retry-after header into the rate-limit loop's wait, accepting only whole seconds and
 * clamping the result.
 */
#include "proxy/rate_limit.hpp"

#include <cstdint>
#include <limits>

namespace tarnwick {

std::chrono::seconds retry_after_wait(std::optional<std::string_view> header) {
  constexpr std::chrono::seconds kDefault{5};
  if (!header || header->empty()) return kDefault;
  for (unsigned char c : *header)
    if (!(c == '\t' || (c >= 0x20 && c < 0x7f))) return kDefault;

  std::string_view digits = *header;
  if (digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return kDefault;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return kDefault;
    auto digit = static_cast<std::uint64_t>(c - '0');
    // The overflow is checked before multiplying, so a 21-digit value falls back to 5 s instead of
    // wrapping. Leading zeros are harmless: "007" waits 7 s.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return kDefault;
    value = value * 10 + digit;
  }
  if (value == 0) return std::chrono::seconds(1);
  if (value >= 60) return std::chrono::seconds(60);
  return std::chrono::seconds(static_cast<long>(value));
}

}  // namespace tarnwick
