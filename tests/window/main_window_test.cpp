// The real window and web view (under Xvfb): the page bridge both ways, the
// page's policy and origin, and "window-active".
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_config.hpp"
#include "app/dispatcher.hpp"
#include "fs/files.hpp"
#include "app/commands/static_commands.hpp"
#include "core/json/json.hpp"
#include "page/bridge.hpp"
#include "host/gtk/main_window.hpp"
#include "runtime/runtime.hpp"
#include "support/fixture_page.hpp"
#include "support/test_app.hpp"
#include "window/window_support.hpp"

using namespace tarnwick;
using namespace tarnwick::testing;
using host::MainWindow;

namespace {

// The page's own call: POST {ipcBase}/{name}, answered as [status, text].
std::string bridge_call(const std::string& name, const std::string& body, const std::string& headers) {
  return "const b = window.__TARNWICK__;\n"
         "const r = await fetch(b.ipcBase + '/" + name + "', {method: 'POST', headers: " + headers + ", body: " + body + "});\n"
         "return [r.status, await r.text()];";
}

constexpr const char* with_key = "{'Tarnwick-Invoke-Key': window.__TARNWICK__.invokeKey}";

std::string pair_json(unsigned status, const std::string& text) {
  return json::write(boost::json::array{status, boost::json::string(text)});
}

// Records the addresses the window is asked to navigate to (before the
// window's own answer, which ends the asking).
class NavigationsAsked {
 public:
  NavigationsAsked() {
    signal_ = g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW);
    hook_ = g_signal_add_emission_hook(signal_, 0, &NavigationsAsked::record, this, nullptr);
  }
  ~NavigationsAsked() { g_signal_remove_emission_hook(signal_, hook_); }
  NavigationsAsked(const NavigationsAsked&) = delete;
  NavigationsAsked& operator=(const NavigationsAsked&) = delete;

  std::size_t count(const std::string& uri) const { return static_cast<std::size_t>(std::ranges::count(uris_, uri)); }

 private:
  static gboolean record(GSignalInvocationHint*, guint count, const GValue* params, gpointer data) {
    if (count < 3) return TRUE;
    const auto type = static_cast<WebKitPolicyDecisionType>(g_value_get_enum(&params[2]));
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return TRUE;
    auto* decision = WEBKIT_NAVIGATION_POLICY_DECISION(g_value_get_object(&params[1]));
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    static_cast<NavigationsAsked*>(data)->uris_.emplace_back(uri ? uri : "");
    return TRUE;
  }

  guint signal_ = 0;
  gulong hook_ = 0;
  std::vector<std::string> uris_;
};

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gtk_init(nullptr, nullptr); }

  void SetUp() override {
    window_ = open_window();
    // Sent while the page is still loading: held back until it has loaded.
    events_->emit("lcu-status", R"({"text":"</script>'\"\\ \u2028 ü"})");
    ASSERT_TRUE(wait_for_page(window_->view()));
  }

  std::shared_ptr<MainWindow> open_window(std::optional<DataFolders> folders = std::nullopt) {
    return MainWindow::create({test_app_.app(), AppContext{&app_config(), &page::fixture_page()}, invoke_handler,
                               ddimg_protocol_handler, events_, std::move(folders), nullptr});
  }

  std::string eval(const std::string& body) { return page_eval(window_->view(), body); }

  std::vector<std::string> window_active_sent() {
    std::vector<std::string> sent;
    for (const auto& e : test_app_.events().events()) {
      if (e.name == "window-active") sent.push_back(e.payload);
    }
    return sent;
  }

  TestApp test_app_;
  std::shared_ptr<host::PageEvents> events_ = std::make_shared<host::PageEvents>();
  std::shared_ptr<MainWindow> window_;
};

}  // namespace

TEST_F(WindowTest, CommandsMakeTheRoundTrip) {
  EXPECT_EQ(eval("return [window.__TARNWICK__.ipcBase, window.__TARNWICK__.imageBase];"),
            R"(["ipc://localhost","ddimg://localhost"])");
  EXPECT_EQ(eval(bridge_call("get_settings", "'{}'", with_key)), pair_json(200, test_app_.call("get_settings").value()));
  EXPECT_EQ(eval(bridge_call("get_setting", "'{}'", with_key)), pair_json(400, "Command get_setting not found"));
  EXPECT_EQ(eval(bridge_call("open_patch_notes", "'{}'", with_key)),
            pair_json(400, "invalid args `url` for command `open_patch_notes`: command open_patch_notes missing required key url"));
}

TEST_F(WindowTest, ReadsBodiesUpToTheChannelsLimit) {
  // Many chunks, whitespace around the JSON: read whole and dispatched.
  const std::string settings = test_app_.call("get_settings").value();
  EXPECT_EQ(eval(bridge_call("get_settings", "' '.repeat(" + std::to_string(page::max_command_body - 2) + ") + '{}'", with_key)),
            pair_json(200, settings));
  EXPECT_EQ(eval(bridge_call("get_settings", "' '.repeat(" + std::to_string(page::max_command_body + 1) + ")", with_key)),
            pair_json(413, "the arguments are too large (more than 8 MiB)"));
}

TEST_F(WindowTest, RefusesCallsWithoutTheKeyOrFromAnotherView) {
  const std::string link = "JSON.stringify({url: '" + test_app_.app().config().officialSitePrefix + "'})";
  EXPECT_EQ(eval(bridge_call("open_patch_notes", link, "{}")), pair_json(403, "Forbidden"));
  EXPECT_EQ(eval(bridge_call("open_patch_notes", link, "{'Tarnwick-Invoke-Key': '0123456789abcdef0123456789abcdef'}")),
            pair_json(403, "Forbidden"));
  EXPECT_TRUE(test_app_.browser().opened().empty());  // never reached the dispatcher

  // Another web view in the same web context, on the same origin, that
  // knows the key: still refused.
  GtkWidget* offscreen = gtk_offscreen_window_new();
  auto* other = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(webkit_web_view_get_context(window_->view())));
  gtk_container_add(GTK_CONTAINER(offscreen), GTK_WIDGET(other));
  gtk_widget_show_all(offscreen);
  webkit_web_view_load_uri(other, "tarnwick://localhost/");
  ASSERT_TRUE(wait_for_page(other));
  EXPECT_EQ(page_eval(other, "return window.__TARNWICK__ === undefined;"), "true");  // not injected there
  const std::string stolen = "{'Tarnwick-Invoke-Key': '" + window_->invoke_key() + "'}";
  const std::string from_other = "const r = await fetch('ipc://localhost/open_patch_notes', {method: 'POST', headers: " +
                                 stolen + ", body: " + link + "}); return [r.status, await r.text()];";
  EXPECT_EQ(page_eval(other, from_other), pair_json(403, "Forbidden"));
  gtk_widget_destroy(offscreen);
  EXPECT_TRUE(test_app_.browser().opened().empty());

  EXPECT_EQ(eval(bridge_call("open_patch_notes", link, with_key)), pair_json(200, "null"));
  EXPECT_EQ(test_app_.browser().opened().size(), 1u);
}

TEST_F(WindowTest, DeliversEventsWithTheirPayloadsIntact) {
  events_->emit("window-active", "false");
  events_->emit("account-status", "\"pend\xffing\"");  // a stray byte is no reason to lose the event
  ASSERT_TRUE(run_until([&] { return eval("return window.receivedEvents.length;") == "3"; }));
  // The event sent before the page had loaded comes first, byte for byte.
  auto received = boost::json::parse(eval("return window.receivedEvents;"));
  const boost::json::value expected = boost::json::parse(
      R"([["lcu-status",{"text":"</script>'\"\\ \u2028 ü"}],["window-active",false],["account-status","pend\ufffding"]])");
  EXPECT_EQ(received, expected);
}

TEST_F(WindowTest, PageRunsUnderItsPolicyAndStaysOnItsOrigin) {
  // The inline script is admitted by its hash, the inline style by its
  // nonce; a script the page injects itself is not run.
  EXPECT_EQ(eval("const s = document.createElement('script'); s.textContent = 'window.injected = true';"
                 "document.head.appendChild(s);"
                 "return [window.inlineScriptRan === true, window.injected === true,"
                 " getComputedStyle(document.body).backgroundColor, document.querySelector('style').nonce.length];"),
            R"x([true,false,"rgb(16, 26, 43)",32])x");

  // A frame of the page's own origin would pass the channel's origin check
  // and could read the key from its parent: none is ever loaded.
  EXPECT_EQ(eval("const f = document.createElement('iframe'); f.src = '/index.html';"
                 "await new Promise(r => { f.onload = r; setTimeout(r, 3000); document.body.appendChild(f); });"
                 "try { return f.contentWindow.receivedEvents === undefined; } catch { return true; }"),
            "true");

  // Navigating away is refused. Once the window has been asked, one more
  // call into the page shows the outcome: the page takes the window's
  // answer before the call, so a navigation let through would be loading.
  NavigationsAsked asked;
  EXPECT_EQ(eval("const opened = window.open('https://example.com/');"
                 "location.href = 'https://example.com/';"
                 "return opened === null;"),
            "true");
  ASSERT_TRUE(run_until([&] { return asked.count("https://example.com/") > 0; }));
  EXPECT_EQ(eval("return location.href;"), R"("tarnwick://localhost/index.html")");
  EXPECT_FALSE(webkit_web_view_is_loading(window_->view()));
  EXPECT_STREQ(webkit_web_view_get_uri(window_->view()), "tarnwick://localhost/index.html");
}

TEST_F(WindowTest, OpensAtTheConfiguredSizeAndKeepsItsMinimum) {
  GtkWindow* w = window_->window();
  int width = 0, height = 0;
  ASSERT_TRUE(run_until([&] {
    gtk_window_get_size(w, &width, &height);
    return width == 1000 && height == 720;
  })) << width << "x" << height;
  EXPECT_STREQ(gtk_window_get_title(w), "Tarnwick");
  EXPECT_FALSE(gtk_window_get_decorated(w));
#ifdef NDEBUG
  // Release builds offer no inspector.
  EXPECT_FALSE(webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(window_->view())));
#endif

  gtk_window_resize(w, 200, 200);
  EXPECT_TRUE(run_until([&] {
    gtk_window_get_size(w, &width, &height);
    return width == 760 && height == 520;
  })) << width << "x" << height;
}

TEST_F(WindowTest, ReportsWhetherTheWindowCanBeSeen) {
  auto wait_sent = [&](std::size_t count) { return run_until([&] { return window_active_sent().size() >= count; }); };
  ASSERT_TRUE(wait_sent(1));
  EXPECT_EQ(window_active_sent(), std::vector<std::string>{"true"});  // the first state is always sent

  gtk_window_close(window_->window());  // the close button: hidden, not destroyed
  ASSERT_TRUE(wait_sent(2));
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(window_->window())));
  window_->close_to_tray();  // closing again while hidden sends nothing
  settle_display();
  window_->bring_to_front(true);
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(window_->window())));
  window_->bring_back_if_hidden();  // visible: not touched
  settle_display();
  EXPECT_EQ(window_active_sent(), (std::vector<std::string>{"true", "false", "true"}));

  // The page's own close button and the League client's wake-up (any thread).
  EXPECT_EQ(eval(bridge_call("window/close", "''", with_key)), pair_json(200, "null"));
  std::thread([window = window_] { window->bring_back_if_hidden(); }).join();
  ASSERT_TRUE(run_until([&] { return gtk_widget_get_visible(GTK_WIDGET(window_->window())); }));
  EXPECT_EQ(window_active_sent(), (std::vector<std::string>{"true", "false", "true", "false", "true"}));

  EXPECT_EQ(eval(bridge_call("window/is_maximized", "''", with_key)), pair_json(200, "false"));
  EXPECT_EQ(eval(bridge_call("window/resize", "''", with_key)), pair_json(400, "Command window/resize not found"));
}

TEST_F(WindowTest, KeepsLocalStorageAcrossRestarts) {
  TempDir folder;
  DataFolders folders{folder.path() / "data", folder.path() / "cache"};
  auto first = open_window(folders);
  ASSERT_TRUE(wait_for_page(first->view()));
  EXPECT_EQ(page_eval(first->view(), "localStorage.setItem('tarnwick.kept', 'yes'); return 1;"), "1");
  first.reset();
  // The web view keeps the page's storage in a database of its own; the
  // second window can find the item once it is on disk (in the database
  // or in its write-ahead log).
  const auto database = folder.path() / "data" / "webview" / "localstorage" / "tarnwick_localhost_0.localstorage";
  const auto on_disk = [](const std::filesystem::path& file) {
    return fs::read_file(file).value_or("").find("tarnwick.kept") != std::string::npos;
  };
  ASSERT_TRUE(run_until([&] { return on_disk(database) || on_disk(database.string() + "-wal"); }));

  auto second = open_window(folders);
  ASSERT_TRUE(wait_for_page(second->view()));
  EXPECT_EQ(page_eval(second->view(), "return localStorage.getItem('tarnwick.kept');"), R"("yes")");
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "data" / "webview"));
}
