#pragma once
// The test ground: a temporary data folder, the real set-up and dispatcher
// in-process, and recorders for events and opened links.
#include <boost/json/value.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include "app/app_handle.hpp"
#include "app/command.hpp"
#include "app/setup.hpp"
#include "support/hermetic_config.hpp"

namespace tarnwick::testing {

// A fresh folder under the system's temp folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct RecordedEvent {
  std::string name;
  std::string payload;
};

class RecordingEvents final : public EventSink {
 public:
  void emit(std::string_view name, std::string payload_json) override;
  std::vector<RecordedEvent> events() const;

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedEvent> events_;
};

class RecordingBrowser final : public platform::WebBrowser {
 public:
  explicit RecordingBrowser(bool succeed = true) : succeed_(succeed) {}
  Result<void> open(const std::string& uri) override;
  std::vector<std::string> opened() const;
  // Called with every link opened (after it is recorded), as a browser
  // would load it; for tests that need the page visited.
  void on_open(std::function<void(const std::string&)> hook);

 private:
  bool succeed_;
  std::function<void(const std::string&)> hook_;
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);  // null value: unset
  ~ScopedEnv();

 private:
  std::string name_;
  std::optional<std::string> old_;
};

class TestApp {
 public:
  // Runs the real set-up on a fresh data folder. Every peer address must be
  // on loopback (start from hermetic_config()); an empty League install
  // folder becomes an empty temporary one, so discovery never reads this
  // user's Wine prefixes or processes.
  explicit TestApp(Config config = hermetic_config(), bool run_setup = true);
  ~TestApp();

  const std::filesystem::path& data_dir() const { return dir_.path(); }
  const std::filesystem::path& league_dir() const { return league_dir_.path(); }
  // The temporary data folder and its "cache" sub-folder, as set-up takes them.
  DataFolders data_folders() const { return {dir_.path(), dir_.path() / "cache"}; }
  AppHandle& app() { return app_; }
  std::shared_ptr<AppState> state() const;
  RecordingEvents& events() { return *events_; }
  RecordingBrowser& browser() { return *browser_; }
  Runtime& runtime() { return *runtime_; }

  // Dispatches like the page does and waits (bounded) for the answer.
  Reply call(const std::string& name, const boost::json::value& args = boost::json::object{},
             std::chrono::milliseconds limit = std::chrono::seconds(10));
  Reply call_body(const std::string& name, CommandBody body,
                  std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  TempDir dir_;
  TempDir league_dir_;
  std::unique_ptr<Runtime> runtime_;
  std::shared_ptr<RecordingEvents> events_;
  std::shared_ptr<RecordingBrowser> browser_;
  AppHandle app_;
  // The host's main thread, where posted work (preset changes) runs.
  std::unique_ptr<boost::asio::io_context> main_loop_;
  std::thread main_thread_;
};

}  // namespace tarnwick::testing
