/*
 * Answers custom-scheme requests with a body held wholly in memory, and reads single request
 * headers. The body moves to the heap, is wrapped in bytes and a memory stream, and goes to WebKit
 * with its status, optional content type and headers in one finish call.
 */
#include "host/gtk/scheme_response.hpp"

#include "platform/linux/gobject_holder.hpp"

namespace tarnwick::host {

void finish_scheme_request(WebKitURISchemeRequest* request, unsigned status, std::string_view content_type,
                           const HeaderList& headers, std::string body) {
  // The length is read here because the body is moved out on the next lines.
  const gsize size = body.size();
  // The bytes own a heap copy of the body for as long as WebKit reads them.
  auto* owned = new std::string(std::move(body));
  platform::GBytesHolder bytes(g_bytes_new_with_free_func(owned->data(), owned->size(),
                                                 [](gpointer p) { delete static_cast<std::string*>(p); }, owned));
  auto stream = platform::GObjectHolder<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  auto response = platform::GObjectHolder<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  // An empty content type sets none on the response.
  if (!content_type.empty()) {
    webkit_uri_scheme_response_set_content_type(response.get(), std::string(content_type).c_str());
  }
  // The response takes over the header block.
  SoupMessageHeaders* block = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Appending, not replacing: a name given twice in `headers` gives two header lines.
  for (const auto& [name, value] : headers) soup_message_headers_append(block, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), block);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

std::optional<std::string> request_header(WebKitURISchemeRequest* request, const char* name) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  // A request without headers, or without this one, answers nothing rather than an empty string.
  if (!headers) return std::nullopt;
  const char* value = soup_message_headers_get_one(headers, name);
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace tarnwick::host
