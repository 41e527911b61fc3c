#pragma once
#include <string_view>

namespace tarnwick::page {

// The Content-Type of a page file, from its name's ending.
std::string_view content_type_for(std::string_view key);

}  // namespace tarnwick::page
