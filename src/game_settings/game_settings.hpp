#pragma once
// The game settings transfer: export to a file or share link, open a file or
// link into a preview, apply chosen categories after a backup, undo the last
// import. One object for the process; set-up hands it what it needs.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/async_mutex.hpp"
#include "game_settings/client_settings.hpp"
#include "game_settings/preview.hpp"
#include "game_settings/settings_document.hpp"
#include "game_settings/share_code.hpp"
#include "net/http_client.hpp"
#include "platform/file_dialogs.hpp"
#include "runtime/task.hpp"
#include "server/server_session.hpp"
#include "core/result.hpp"

namespace tarnwick::game_settings {

inline constexpr std::size_t kMaxDocumentBytes = 1'000'000;

struct GameSettingsPorts {
  std::shared_ptr<LcuLink> lcu;
  std::shared_ptr<ServerSession> server;
  std::shared_ptr<net::HttpClient> http;
  Runtime* runtime = nullptr;
  InstallDirFinder install_dir;
  std::filesystem::path backup_file;  // game_settings_backup.json in the data folder
  std::string app_text;               // "Tarnwick 1.6.0"
  std::string share_web_host;         // share links read "{host}/s/{code}"
  std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
};

struct ApplyResult {
  std::size_t changed = 0;
  std::size_t notApplied = 0;
};
BOOST_DESCRIBE_STRUCT(ApplyResult, (), (changed, notApplied))

// "Ana settings.tarnwick-settings"; "My settings.tarnwick-settings" when
// nothing usable is left of the name.
std::string default_export_name(std::string_view game_name);

class GameSettings {
 public:
  explicit GameSettings(GameSettingsPorts ports) : ports_(std::move(ports)) {}

  // Each of these runs on the runtime (thread: runtime); the caller keeps
  // the object alive until the task ends.

  // The saved file's path (valid UTF-8), or none when the dialog was cancelled.
  Task<Result<std::optional<std::string>>> export_to_file(std::shared_ptr<platform::FileDialogs> dialogs);
  // None when the dialog was cancelled (the opened document stays).
  Task<Result<std::optional<SettingsPreview>>> open_file(std::shared_ptr<platform::FileDialogs> dialogs);
  Task<Result<SettingsPreview>> open_link(std::string link);
  Task<Result<boost::json::value>> share_create();
  Task<Result<boost::json::value>> share_list();
  Task<Result<void>> share_delete(std::string id);

  // Apply and undo run one at a time.
  Task<Result<ApplyResult>> apply(std::vector<SettingsCategory> categories);
  Task<Result<void>> undo();

  // thread: any (a small blocking read). The backup's takenAt, or none.
  std::optional<std::string> backup_taken_at() const;

  std::shared_ptr<const OpenedSettings> opened() const;

 private:
  Task<Result<SettingsPreview>> open_document(std::string file_name, std::shared_ptr<const OpenedSettings> document);
  std::string share_link_message() const;

  GameSettingsPorts ports_;
  mutable std::mutex opened_mutex_;
  std::shared_ptr<const OpenedSettings> opened_;  // replaced whole by each successful open
  AsyncMutex apply_lock_;
};

}  // namespace tarnwick::game_settings
