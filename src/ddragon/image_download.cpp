#include "ddragon/image_download.hpp"

#include "ddragon/jpeg_header.hpp"
#include "ddragon/png_codec.hpp"

namespace tarnwick {

bool looks_like_image(std::string_view bytes) {
  using namespace std::string_view_literals;
  // A PNG or JPEG is judged by its header, not its first bytes: junk behind
  // the right signature would otherwise be cached and served for a year.
  if (bytes.starts_with("\x89PNG"sv)) return png_header_decodes(bytes);
  if (bytes.starts_with("\xff\xd8"sv)) return jpeg_header_decodes(bytes);
  return bytes.starts_with("GIF87a"sv) || bytes.starts_with("GIF89a"sv) ||
         (bytes.size() >= 12 && bytes.starts_with("RIFF"sv) && bytes.substr(8, 4) == "WEBP"sv);
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<std::optional<std::string>> download_bytes(net::HttpClient& client, std::string url) {
  net::HttpRequest request;
  request.url = std::move(url);
  request.max_body = net::kMaxImageBody;
  auto response = co_await client.send(std::move(request));
  if (!response || response->status != 200 || !looks_like_image(response->body)) co_return std::nullopt;
  co_return std::move(response->body);
}

}  // namespace tarnwick
