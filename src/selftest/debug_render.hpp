#pragma once
// The report renderings of values in the op.gg self-test's lines: Some(..)
// and None for optional values, [a, b] for lists, texts in double quotes
// with \" \\ \t \r \n and \u{hex} escapes inside them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

std::string render_quoted(std::string_view text);
std::string render_list(const std::vector<std::int64_t>& values);
std::string render_list(const std::vector<std::string>& values);
std::string render_optional(const std::optional<std::int64_t>& value);
std::string render_optional(const std::optional<std::vector<std::int64_t>>& value);
std::string render_optional(const std::optional<std::string>& value);

}  // namespace tarnwick
