#pragma once
// gzip encoding for peers that answer with "Content-Encoding: gzip".
#include <string>
#include <string_view>

namespace tarnwick::test {

std::string gzip_encode(std::string_view data);

}  // namespace tarnwick::test
