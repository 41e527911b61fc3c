#include "support/test_app.hpp"

#include <cstdlib>
#include <future>
#include <random>
#include <stdexcept>

#include "app/app_state.hpp"
#include "app/dispatcher.hpp"
#include "app/setup.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/post.hpp>

namespace tarnwick::testing {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path_ = base / ("tarnwick-test-" + std::to_string(rd()));
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void RecordingEvents::emit(std::string_view name, std::string payload_json) {
  std::lock_guard lock(mutex_);
  events_.push_back({std::string(name), std::move(payload_json)});
}

std::vector<RecordedEvent> RecordingEvents::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

Result<void> RecordingBrowser::open(const std::string& uri) {
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard lock(mutex_);
    opened_.push_back(uri);
    if (!succeed_) return fail("no handler");
    hook = hook_;
  }
  if (hook) hook(uri);
  return {};
}

void RecordingBrowser::on_open(std::function<void(const std::string&)> hook) {
  std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

std::vector<std::string> RecordingBrowser::opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
  if (value) ::setenv(name, value, 1);
  else ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
  else ::unsetenv(name_.c_str());
}

namespace {
Config hermetic(Config config, const std::filesystem::path& league_dir) {
  if (auto peer = non_loopback_peer(config); !peer.empty())
    throw std::invalid_argument("a test app talks to loopback peers only; " + peer);
  if (config.leagueInstallDir.empty()) config.leagueInstallDir = league_dir.string();
  return config;
}

std::shared_ptr<Shell> make_shell(Runtime& runtime, Config config, std::shared_ptr<RecordingEvents> events,
                                  std::shared_ptr<RecordingBrowser> browser) {
  return std::make_shared<Shell>(runtime, std::move(config), std::move(events), std::move(browser));
}
}  // namespace

TestApp::TestApp(Config config, bool run_setup)
    : runtime_(std::make_unique<Runtime>(2, 2)),
      events_(std::make_shared<RecordingEvents>()),
      browser_(std::make_shared<RecordingBrowser>()),
      app_(make_shell(*runtime_, hermetic(std::move(config), league_dir_.path()), events_, browser_)),
      main_loop_(std::make_unique<boost::asio::io_context>()) {
  app_.shell().set_main_thread([executor = main_loop_->get_executor()](std::function<void()> work) {
    boost::asio::post(executor, std::move(work));
  });
  if (run_setup) {
    auto state = setup_app(app_, data_folders());
    if (!state) throw std::runtime_error("set-up failed: " + state.error());
  }
  main_thread_ = std::thread([loop = main_loop_.get()] {
    auto work = boost::asio::make_work_guard(*loop);
    loop->run();
  });
}

TestApp::~TestApp() {
  // The main thread ends first, then the runtime's threads, which may still
  // post work to the main loop (preset changes), so the loop is destroyed
  // only once nobody can post to it. Its queued work may hold tasks of the
  // runtime: it is dropped while the runtime, stopped, still exists.
  main_loop_->stop();
  main_thread_.join();
  // Stop the runtime before the folder goes away so no task writes into it.
  // The state goes before the runtime: releasing it joins the HTTP client's
  // curl thread, which hands its last completions to the runtime's
  // io_context; that must still exist (stopped) when they arrive.
  runtime_->stop();
  app_.shell().release_state();
  main_loop_.reset();
  runtime_.reset();
}

std::shared_ptr<AppState> TestApp::state() const { return app_.shell().state(); }

Reply TestApp::call(const std::string& name, const boost::json::value& args, std::chrono::milliseconds limit) {
  return call_body(name, CommandBody{args}, limit);
}

Reply TestApp::call_body(const std::string& name, CommandBody body, std::chrono::milliseconds limit) {
  auto promise = std::make_shared<std::promise<Reply>>();
  auto answer = promise->get_future();
  invoke_handler(CommandRequest{name, std::move(body), [promise](Reply r) { promise->set_value(std::move(r)); }, app_});
  if (answer.wait_for(limit) != std::future_status::ready) return fail("test: no answer within the limit");
  return answer.get();
}

}  // namespace tarnwick::testing
