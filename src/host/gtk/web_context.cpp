#include "host/gtk/web_context.hpp"

#include "host/gtk/scheme_handlers.hpp"

namespace tarnwick::host {

namespace {

platform::GObjectHolder<WebKitWebsiteDataManager> make_data_manager(const std::optional<DataFolders>& folders) {
  if (!folders) return platform::GObjectHolder<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new_ephemeral());
  const std::string data = (folders->data / "webview").string();
  const std::string cache = (folders->cache / "webview").string();
  return platform::GObjectHolder<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
}

template <void (*Serve)(PageHost&, WebKitURISchemeRequest*)>
void register_scheme(WebKitWebContext* context, const char* scheme, PageHost& host) {
  webkit_web_context_register_uri_scheme(
      context, scheme, [](WebKitURISchemeRequest* request, gpointer data) { Serve(*static_cast<PageHost*>(data), request); },
      &host, nullptr);
}

}  // namespace

platform::GObjectHolder<WebKitWebContext> make_web_context(PageHost& host, const std::optional<DataFolders>& folders) {
  auto manager = make_data_manager(folders);
  auto context = platform::GObjectHolder<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
  WebKitWebContext* ctx = context.get();

  // One page, no navigation history worth keeping: the smallest cache model
  // (it also turns off the back-forward page cache).
  webkit_web_context_set_cache_model(ctx, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  register_scheme<serve_page_request>(ctx, "tarnwick", host);
  register_scheme<serve_ipc_request>(ctx, "ipc", host);
  register_scheme<serve_image_request>(ctx, "ddimg", host);

  WebKitSecurityManager* security = webkit_web_context_get_security_manager(ctx);
  // The page's origin is a secure context (the clipboard needs one); the
  // command channel and the images answer cross-origin requests from it.
  for (const char* scheme : {"tarnwick", "ipc", "ddimg"}) webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "ipc");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "ddimg");
  return context;
}

}  // namespace tarnwick::host
