#pragma once
// The few Unicode rules the program needs, over UTF-8 text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::text {

bool is_valid_utf8(std::string_view bytes);

// Decodes one code point at `pos` and advances it; nullopt on a bad sequence.
std::optional<char32_t> next_code_point(std::string_view utf8, std::size_t& pos);

void append_utf8(std::string& out, char32_t code_point);

// Unicode White_Space property (not just ASCII space).
bool is_white_space(char32_t code_point);

// Trims White_Space code points from both ends. Invalid UTF-8 is left as is.
std::string_view trim(std::string_view utf8);

// Number of code points; an invalid byte counts as one.
std::size_t count_code_points(std::string_view utf8);

// The first `count` code points, counted as count_code_points does.
std::string_view first_code_points(std::string_view utf8, std::size_t count);

// ASCII-only lower and upper casing, leaving other bytes alone.
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);

// The bytes as UTF-8 text, each malformed sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

}  // namespace tarnwick::text
