#pragma once
// The text of an answer body, decoded by the charset its content type names.
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::net {

// Latin-1 (and its Windows superset) when the content type says so; otherwise
// UTF-8 with a leading byte-order mark dropped and bad bytes as U+FFFD.
std::string decode_body_text(std::string_view body, std::optional<std::string_view> content_type);

}  // namespace tarnwick::net
