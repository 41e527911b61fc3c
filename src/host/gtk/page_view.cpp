/*
 * Makes the window's web view. The view takes its settings from the configuration and a content
 * manager that injects the bridge bootstrap, built with the per-launch key. A policy handler keeps
 * navigation on the page origin and refuses new windows. Load events switch the PageEvents queue
 * between queueing and delivering, and delivery calls a JavaScript function with the event's name
 * and payload as string arguments. A heap ViewLink carries the events reference to the signal
 * handlers.
 */
#include "host/gtk/page_view.hpp"

#include <string>
#include <string_view>

#include "page/bridge.hpp"
#include "platform/linux/gobject_holder.hpp"

namespace tarnwick::host {

namespace {

bool is_own_page(std::string_view uri) { return uri == page_origin || uri.starts_with(page_root); }

gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  // Every request to open a new window is refused.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // Returning FALSE leaves other decision types, such as responses, to WebKit's default.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // Outside links go through the open_web_link command, never through here.
  if (uri && is_own_page(uri)) webkit_policy_decision_use(decision);
  else webkit_policy_decision_ignore(decision);
  return TRUE;
}

platform::GObjectHolder<WebKitSettings> make_settings(const WebViewConfig& config) {
  auto settings = platform::GObjectHolder<WebKitSettings>::adopt(webkit_settings_new());
  WebKitSettings* s = settings.get();
  // --disable-gpu and --disable-gpu-compositing: draw and composite in software.
  if (!config.hardwareAcceleration) {
    webkit_settings_set_hardware_acceleration_policy(s, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  // BackForwardCache off.
  webkit_settings_set_enable_page_cache(s, config.pageCache);
  webkit_settings_set_enable_developer_extras(s, config.developerExtras);
  webkit_settings_set_javascript_can_open_windows_automatically(s, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(s, FALSE);
  return settings;
}

platform::GObjectHolder<WebKitUserContentManager> make_content(const PageHost& host) {
  auto content = platform::GObjectHolder<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  const std::string own_pages = std::string(page_root) + "*";
  const char* allow[] = {own_pages.c_str(), nullptr};
  const std::string script = page::bridge_bootstrap_script(host.invoke_key, ipc_base, image_base);
  WebKitUserScript* bootstrap = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content.get(), bootstrap);
  // The content manager holds its own reference to the script once it is added, so ours is
  // released here.
  webkit_user_script_unref(bootstrap);
  return content;
}

// A GVariant string must be valid UTF-8 (else it is refused and the event
// would carry nothing); stray bytes become U+FFFD, which keeps JSON valid.
GVariant* utf8_string(const std::string& text) {
  // Valid text passes through unchanged.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return g_variant_new_string(text.c_str());
  // g_utf8_make_valid returns a new string, which the holder frees after the variant copies it.
  platform::GCharsHolder valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  return g_variant_new_string(valid.get());
}

void deliver_event(WebKitWebView* view, const std::string& name, const std::string& payload) {
  GVariantBuilder args;
  // A vardict, so "name" and "payload" reach the function body as named arguments.
  g_variant_builder_init(&args, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&args, "{sv}", "name", utf8_string(name));
  g_variant_builder_add(&args, "{sv}", "payload", utf8_string(payload));
  const std::string body(page::emit_function_body);
  // No callback is given, so the result and any error of the call are not reported.
  webkit_web_view_call_async_javascript_function(view, body.c_str(), static_cast<gssize>(body.size()),
                                                 g_variant_builder_end(&args), nullptr, nullptr, nullptr, nullptr,
                                                 nullptr);
}

struct ViewLink {
  std::shared_ptr<PageEvents> events;
};

}  // namespace

std::string start_uri(const WindowConfig& window) { return std::string(page_root) + std::string(window.page); }

WebKitWebView* make_page_view(PageHost& host, WebKitWebContext* context, const std::shared_ptr<PageEvents>& events) {
  const WindowConfig& window = host.context.config->window;
  auto settings = make_settings(host.context.config->webView);
  auto content = make_content(host);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings.get(),
                                            "user-content-manager", content.get(), nullptr));
  // Splits backgroundRgb into channels, the same colour the window's CSS uses; e.g. 0x336699 gives
  // 0.2, 0.4, 0.6 with full alpha.
  GdkRGBA background{((window.backgroundRgb >> 16) & 0xff) / 255.0, ((window.backgroundRgb >> 8) & 0xff) / 255.0,
                     (window.backgroundRgb & 0xff) / 255.0, 1.0};
  webkit_web_view_set_background_color(view, &background);

  g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), nullptr);
  // The link is deleted by the destroy-notify of the load-changed connection; the destroy handler
  // uses the same pointer without owning it.
  auto* link = new ViewLink{events};
  g_signal_connect_data(
      view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* link = static_cast<ViewLink*>(data);
        // A started load marks the page not ready, so events queue during a reload; a finished
        // load flushes them.
        if (event == WEBKIT_LOAD_STARTED) link->events->set_ready(false);
        if (event == WEBKIT_LOAD_FINISHED) link->events->set_ready(true);
      }),
      link, [](gpointer data, GClosure*) { delete static_cast<ViewLink*>(data); }, GConnectFlags{});
  g_signal_connect(view, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     // Detaching drops the deliverer, which captures this raw view, so later
                     // events queue instead.
                     static_cast<ViewLink*>(data)->events->attach({});
                   }),
                   link);
  // No load has finished yet, so this attach only stores the deliverer; queued events go out once
  // the first load finishes.
  events->attach([view](const std::string& name, const std::string& payload) { deliver_event(view, name, payload); });
  host.view = view;
  return view;
}

}  // namespace tarnwick::host
