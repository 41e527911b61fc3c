// The browser-test harness: the page bridge over one loopback port, routed
// by Host, and the program's fixed command line.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "app/app_config.hpp"
#include "app/app_state.hpp"
#include "app/commands/static_commands.hpp"
#include "fs/files.hpp"
#include "harness/harness_server.hpp"
#include "core/json/json.hpp"
#include "page/bridge.hpp"
#include "runtime/runtime.hpp"
#include "support/fixture_page.hpp"
#include "support/test_app.hpp"

// posix_spawn takes the environment to pass on, so the spawned program gets this process's
// environment through environ.
extern char** environ;

namespace tarnwick::harness_test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// A response copied out of Beast's types so it outlives the connection that read it; header gives
// an empty text for an absent header.
struct HttpResult {
  unsigned status = 0;
  http::fields headers;
  std::string body;
  std::string header(std::string_view name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "" : std::string(it->value());
  }
};

using Headers = std::vector<std::pair<std::string, std::string>>;

// Opens a fresh connection per call with its own io_context and a ten-second limit, sends one
// HTTP/1.1 request with the given Host, which the server routes by, and reads one response;
// connection or I/O failures throw.
HttpResult http_call(unsigned short port, http::verb method, const std::string& host, const std::string& target,
                     const Headers& headers = {}, const std::string& body = {}) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  stream.expires_after(std::chrono::seconds(10));
  stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  http::request<http::string_body> request{method, target, 11};
  request.set(http::field::host, host);
  for (const auto& [name, value] : headers) request.set(name, value);
  request.body() = body;
  // prepare_payload sets Content-Length from the body, so even an empty body is sent with a length
  // the server can read.
  request.prepare_payload();
  http::write(stream, request);
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response);
  HttpResult result{response.result_int(), {}, response.body()};
  for (const auto& f : response) result.headers.insert(f.name_string(), f.value());
  return result;
}

constexpr const char* page_origin = "http://tarnwick.localhost";

// The harness server in this process, with the fixture page and the real
// dispatcher behind it; this fixture's thread plays the main thread.
class HarnessTest : public ::testing::Test {
 protected:
  // Members start in declaration order: the work guard exists before the thread runs the loop, so
  // run does not return at once for want of work, and the server is built last with the loop's
  // executor and the key.
  HarnessTest()
      : work_(asio::make_work_guard(main_loop_)),
        main_thread_([this] { main_loop_.run(); }),
        server_({test_app_.app(), &page::fixture_page(), std::string(app_config().csp), key_, main_loop_.get_executor(),
                 events_, invoke_handler, ddimg_protocol_handler}) {}
  ~HarnessTest() override {
    // stop makes run return despite the work guard, so join cannot wait forever; the server is
    // destroyed only after this body.
    main_loop_.stop();
    main_thread_.join();
  }

  HttpResult command(const std::string& name, const std::string& body, Headers headers) {
    return http_call(server_.port(), http::verb::post, "ipc.localhost", "/" + name, headers, body);
  }
  // Both headers the bridge requires; each refusal case below spoils or drops one of them.
  Headers bridge_headers() const { return {{"Origin", page_origin}, {std::string(page::invoke_key_header), key_}}; }

  tarnwick::testing::TestApp test_app_;
  const std::string key_ = page::new_invoke_key();
  std::shared_ptr<harness::EventStream> events_ = std::make_shared<harness::EventStream>();
  asio::io_context main_loop_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread main_thread_;
  harness::HarnessServer server_;
};

}  // namespace

TEST_F(HarnessTest, ServesThePageByHostWithItsPolicy) {
  // The page host serves the HTML page for an arbitrary route, with a Content-Security-Policy
  // whose style-src names a nonce.
  auto page = http_call(server_.port(), http::verb::get, "tarnwick.localhost", "/some/route?x=1");
  EXPECT_EQ(page.status, 200u);
  EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page.header("Content-Security-Policy").find("style-src 'self' 'unsafe-inline' 'nonce-"), std::string::npos);
  EXPECT_NE(page.body.find("<div id=\"root\">"), std::string::npos);

  // A Host carrying the port still routes to the page, and assets come back byte for byte from the
  // fixture page directory.
  auto css = http_call(server_.port(), http::verb::get, "tarnwick.localhost:" + std::to_string(server_.port()),
                       "/assets/index-test.css");
  EXPECT_EQ(css.body, fs::read_file(tarnwick::testing::fixture_page_dir() / "assets/index-test.css").value());

  // A path the image scheme refuses without a download (the test app's
  // Data Dragon address is not a fake peer).
  auto image = http_call(server_.port(), http::verb::get, "ddimg.localhost", "/emblem/unranked.png");
  EXPECT_EQ(image.status, 404u);
  // The refusal is marked no-store so a 404 image is not cached.
  EXPECT_EQ(image.header("Cache-Control"), "no-store");

  // A Host the server does not route, here the bare loopback address, gets 404.
  EXPECT_EQ(http_call(server_.port(), http::verb::get, "127.0.0.1", "/").status, 404u);
}

TEST_F(HarnessTest, CommandsFollowTheBridgeRules) {
  auto settings = command("get_settings", "{}", bridge_headers());
  EXPECT_EQ(settings.status, 200u);
  EXPECT_EQ(settings.header("Access-Control-Allow-Origin"), page_origin);
  // The bridge answers with the same text the dispatcher gives a direct call, and names the page
  // origin as allowed.
  EXPECT_EQ(settings.body, test_app_.call("get_settings").value());

  auto unknown = command("get_setting", "{}", bridge_headers());
  EXPECT_EQ(unknown.status, 400u);
  EXPECT_EQ(unknown.body, "Command get_setting not found");

  // Refused before the dispatcher: no link is opened.
  const std::string link = R"({"url":")" + test_app_.app().config().officialSitePrefix + R"("})";
  Headers no_key{{"Origin", page_origin}};
  Headers wrong_key{{"Origin", page_origin}, {std::string(page::invoke_key_header), page::new_invoke_key()}};
  Headers other_origin{{"Origin", "http://evil.localhost"}, {std::string(page::invoke_key_header), key_}};
  Headers no_origin{{std::string(page::invoke_key_header), key_}};
  // Each header set lacks or spoils exactly one requirement, a missing or foreign key or a missing
  // or foreign origin, and each is refused with 403.
  for (const auto& headers : {no_key, wrong_key, other_origin, no_origin}) {
    auto refused = command("open_patch_notes", link, headers);
    EXPECT_EQ(refused.status, 403u);
  }
  EXPECT_TRUE(test_app_.browser().opened().empty());
  // The same body with both headers opens one link, so the refusals above came from the headers
  // alone.
  EXPECT_EQ(command("open_patch_notes", link, bridge_headers()).status, 200u);
  EXPECT_EQ(test_app_.browser().opened().size(), 1u);

  // Window commands answer with JSON text, and an unknown window command is a 400 like any unknown
  // command.
  EXPECT_EQ(command("window/is_maximized", "", bridge_headers()).body, "false");
  EXPECT_EQ(command("window/minimize", "", bridge_headers()).body, "null");
  EXPECT_EQ(command("window/fly", "", bridge_headers()).status, 400u);
}

TEST_F(HarnessTest, ABodyOverTheChannelsLimitIsRefusedWithItsReason) {
  // One byte past max_command_body is refused with 413 and still carries the allowed-origin
  // header, so the page can read the reason.
  auto refused = command("get_settings", std::string(page::max_command_body + 1, ' '), bridge_headers());
  EXPECT_EQ(refused.status, 413u);
  EXPECT_EQ(refused.body, "the arguments are too large (more than 8 MiB)");
  EXPECT_EQ(refused.header("Access-Control-Allow-Origin"), page_origin);
  // Whitespace around JSON is still JSON: a body at the limit is read whole.
  auto at_limit = command("get_settings", std::string(page::max_command_body - 2, ' ') + "{}", bridge_headers());
  EXPECT_EQ(at_limit.status, 200u);
}

TEST_F(HarnessTest, AnswersPreflightsForThePageOriginOnly) {
  Headers preflight{{"Origin", page_origin},
                    {"Access-Control-Request-Method", "POST"},
                    {"Access-Control-Request-Headers", "tarnwick-invoke-key,content-type"}};
  // The preflight gets 204 with the page origin allowed and the key header listed in its canonical
  // casing, though the request asked for it in lowercase.
  auto allowed = http_call(server_.port(), http::verb::options, "ipc.localhost", "/get_settings", preflight);
  EXPECT_EQ(allowed.status, 204u);
  EXPECT_EQ(allowed.header("Access-Control-Allow-Origin"), page_origin);
  EXPECT_NE(allowed.header("Access-Control-Allow-Headers").find("Tarnwick-Invoke-Key"), std::string::npos);

  preflight[0].second = "http://ddimg.localhost";
  // Another localhost origin is refused with 403 and no allowed-origin header at all.
  auto refused = http_call(server_.port(), http::verb::options, "ipc.localhost", "/get_settings", preflight);
  EXPECT_EQ(refused.status, 403u);
  EXPECT_EQ(refused.header("Access-Control-Allow-Origin"), "");
}

TEST_F(HarnessTest, StreamsEmittedEvents) {
  // The event stream is read through a raw socket, since its response never ends and a Beast read
  // of a whole response would not return.
  asio::io_context io;
  tcp::socket socket(io);
  socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server_.port()));
  const std::string request = "GET /__events HTTP/1.1\r\nHost: ipc.localhost\r\nOrigin: http://tarnwick.localhost\r\n\r\n";
  asio::write(socket, asio::buffer(request));

  std::string received;
  // Appends chunks until the marker has arrived, returning false if the connection fails or closes
  // first; each read blocks with no time limit.
  auto read_until = [&](std::string_view marker) {
    char chunk[1024];
    while (received.find(marker) == std::string::npos) {
      boost::system::error_code ec;
      std::size_t n = socket.read_some(asio::buffer(chunk), ec);
      if (ec) return false;
      received.append(chunk, n);
    }
    return true;
  };
  ASSERT_TRUE(read_until("\r\n\r\n"));
  EXPECT_NE(received.find("Content-Type: text/event-stream"), std::string::npos);
  EXPECT_NE(received.find("Access-Control-Allow-Origin: http://tarnwick.localhost"), std::string::npos);

  // The stream is subscribed once its head is out.
  events_->emit("window-active", "true");
  EXPECT_TRUE(read_until("data: {\"name\":\"window-active\",\"payload\":true}\n\n")) << received;
  // Each CR and LF in a payload becomes a space, so one event stays on one data line: the \r\n
  // here gives two spaces.
  EXPECT_EQ(harness::event_message("lcu-status", "{\n \"a\": \"x\"\r\n}"),
            "data: {\"name\":\"lcu-status\",\"payload\":{  \"a\": \"x\"  }}\n\n");
}

// The program itself: its fixed command line and the two lines it prints.
TEST(HarnessProgram, PrintsItsAddressAndKeyAndTakesConfigOverrides) {
  tarnwick::testing::TempDir dir;
  const auto config = dir.path() / "config.json";
  // A config file with one override, which the settings answer must later show.
  ASSERT_TRUE(fs::write_file(config, R"({"serverUrl":"http://127.0.0.1:9"})"));

  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdout is the pipe's write end and the child closes the read end; the parent
  // closes its write end after spawning, so reads end when the child does.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string data_dir = (dir.path() / "data").string(), config_path = config.string();
  const char* argv[] = {TARNWICK_HARNESS, "--data-dir", data_dir.c_str(), "--config", config_path.c_str(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, TARNWICK_HARNESS, &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  // Reads one byte at a time up to the second newline: the address line, then the key line.
  std::string printed;
  char c;
  while (std::count(printed.begin(), printed.end(), '\n') < 2 && ::read(out[0], &c, 1) == 1) printed.push_back(c);
  const auto newline = printed.find('\n');
  const std::string address = printed.substr(0, newline);
  // The key runs from just after the first newline to just before the last: for a 32-character
  // key, printed.size() is newline + 34, so the length is 32.
  const std::string key = printed.substr(newline + 1, printed.size() - newline - 2);
  ASSERT_TRUE(address.starts_with("http://127.0.0.1:")) << printed;
  EXPECT_EQ(key.size(), 32u);

  const auto port = static_cast<unsigned short>(std::stoi(address.substr(address.rfind(':') + 1)));
  auto settings = http_call(port, http::verb::post, "ipc.localhost", "/get_settings",
                            {{"Origin", page_origin}, {std::string(page::invoke_key_header), key}}, "{}");
  EXPECT_EQ(settings.status, 200u);
  EXPECT_NE(settings.body.find(R"("serverUrl":"http://127.0.0.1:9")"), std::string::npos) << settings.body;
  // The data directory from the command line is used: its cache subdirectory now exists.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "cache"));

  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(out[0]);
  // SIGTERM must end the program normally with status 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // An override the program does not know is refused, not ignored.
  ASSERT_TRUE(fs::write_file(config, R"({"serverURL":"http://127.0.0.1:9"})"));
  // Run through the shell with stderr discarded; an unknown key, here one differing only in case,
  // makes the program exit with status 2.
  const std::string bad = std::string(TARNWICK_HARNESS) + " --data-dir " + data_dir + " --config " + config_path + " 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
}

}  // namespace tarnwick::harness_test
