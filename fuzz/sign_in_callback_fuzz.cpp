// The sign-in's callback listener judges whatever a local process sends it:
// any request gives the 404 or a page, and a code handed on to the exchange
// is only ever the plain token the exchange expects.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "auth/callback_request.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto judged = tarnwick::judge_callback_request(bytes);
  if (!judged.outcome) {
    if (judged.answer != tarnwick::not_found_answer()) std::abort();
    return 0;
  }
  if (!judged.answer.starts_with("HTTP/1.1 200 OK\r\n")) std::abort();
  if (*judged.outcome) {
    const std::string& code = **judged.outcome;
    if (code.size() < 20) std::abort();
    for (char c : code)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
        std::abort();
  }
  return 0;
}
