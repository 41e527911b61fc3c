#pragma once
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::host {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// thread: main. Answers one custom-scheme request with a whole body.
void finish_scheme_request(WebKitURISchemeRequest* request, unsigned status, std::string_view content_type,
                           const HeaderList& headers, std::string body);

// The request's header, when present (names compare without case).
std::optional<std::string> request_header(WebKitURISchemeRequest* request, const char* name);

}  // namespace tarnwick::host
