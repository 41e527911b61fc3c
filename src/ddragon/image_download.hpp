#pragma once
// Downloading one image for the image cache.
#include <optional>
#include <string>
#include <string_view>

#include "net/http_client.hpp"
#include "runtime/task.hpp"

namespace tarnwick {

// A PNG whose header decodes within the PNG decoder's limits, a JPEG with a
// sound frame header, or a GIF or WebP by its leading bytes.
bool looks_like_image(std::string_view bytes);

// thread: runtime. One GET with the client's own time-out. Answers the body
// only for status 200 with image bytes: an error page, a redirect body or a
// captive portal's HTML must never be cached and served as immutable.
Task<std::optional<std::string>> download_bytes(net::HttpClient& client, std::string url);

}  // namespace tarnwick
