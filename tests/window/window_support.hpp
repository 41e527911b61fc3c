#pragma once
// Driving GTK and the page from a test: the test's thread is the main thread
// and turns the main loop until what it waits for has happened.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/linux/gobject_holder.hpp"

namespace tarnwick::testing {

inline bool run_until(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Lets the display answer everything asked of it so far, then handles what
// it sent back: after this, whatever a window change was going to send has
// been sent (how a test shows that something did NOT happen).
inline void settle_display() {
  gdk_display_sync(gdk_display_get_default());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (g_main_context_iteration(nullptr, FALSE) && std::chrono::steady_clock::now() < end) {
  }
}

// Runs `body` as the body of an async function in the page's main world and
// answers its result as JSON text ("error: ..." when it threw).
inline std::string page_eval(WebKitWebView* view, const std::string& body) {
  struct Outcome {
    bool done = false;
    std::string text;
  } outcome;
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto& out = *static_cast<Outcome*>(data);
        GError* error = nullptr;
        auto value = platform::GObjectHolder<JSCValue>::adopt(
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error));
        platform::GErrorHolder held(error);
        if (held) {
          out.text = std::string("error: ") + held->message;
        } else {
          platform::GCharsHolder json(jsc_value_to_json(value.get(), 0));
          out.text = json ? json.get() : "undefined";
        }
        out.done = true;
      },
      &outcome);
  if (!run_until([&] { return outcome.done; })) return "error: no answer";
  return outcome.text;
}

// Waits until the test page has run its module script.
inline bool wait_for_page(WebKitWebView* view) {
  return run_until([&] {
    return !webkit_web_view_is_loading(view) && page_eval(view, "return Array.isArray(window.receivedEvents);") == "true";
  });
}

}  // namespace tarnwick::testing
