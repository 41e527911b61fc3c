// tarnwick://localhost/: the page's files from the embedded table.
#include <string_view>

#include "page/resolver.hpp"
#include "host/gtk/scheme_handlers.hpp"
#include "host/gtk/scheme_response.hpp"

namespace tarnwick::host {

// Only the page origin and URIs under page_root are served; any other URI gets 404. An asset that
// fails to resolve gets 500 with the error text.
void serve_page_request(PageHost& host, WebKitURISchemeRequest* request) {
  const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  if (uri != page_origin && !uri.starts_with(page_root)) {
    finish_scheme_request(request, 404, "text/plain; charset=utf-8", {}, "Not Found");
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A missing path is resolved as "/"; the configured policy is passed along so resolve_asset can
  // give the asset its CSP.
  auto asset = page::resolve_asset(*host.context.assets, path ? path : "/", host.context.config->csp);
  if (!asset) {
    finish_scheme_request(request, 500, "text/plain; charset=utf-8", {}, asset.error());
    return;
  }
  HeaderList headers;
  const std::optional<std::string>& csp = asset->csp;
  // The Content-Security-Policy header is sent only when the resolved asset carries one.
  if (csp) headers.emplace_back("Content-Security-Policy", *csp);
  finish_scheme_request(request, 200, asset->content_type, headers, std::move(asset->body));
}

}  // namespace tarnwick::host
