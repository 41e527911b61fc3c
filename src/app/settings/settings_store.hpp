#pragma once
// The settings' one state object: the user settings in memory and their
// file, with the one write discipline every writer (set_server, set_identity,
// refresh_identity) follows. It is also the own-player port the services
// that treat that player apart are handed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

#include "app/settings/settings.hpp"
#include "players/own_player.hpp"
#include "core/result.hpp"

namespace tarnwick {

class SettingsStore final : public OwnPlayerSource {
 public:
  SettingsStore(std::filesystem::path path, Settings initial)
      : path_(std::move(path)), record_(std::move(initial)) {}
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // settings.json in the data folder.
  const std::filesystem::path& path() const { return path_; }

  // thread: any. A copy taken under the lock.
  Settings copy() const;

  // thread: any. Changes the record in memory only, as if a writer had (the
  // file is not written).
  void change_in_memory(const std::function<void(Settings&)>& change);

  // thread: any. The settings' puuid and Riot ID, read under the lock at
  // each call; nothing when no puuid is set.
  std::optional<OwnPlayer> own_player() const override;

  // thread: any; the main thread may call it. Copies the record, lets
  // `change` edit the copy (false: leave everything as it is, answer
  // nothing), writes and flushes the file with no lock held, and only then,
  // under the lock, puts file and record in place together. When another
  // writer landed meanwhile, the change is built again on its record, so no
  // writer undoes another's change and no writer waits for another's disk.
  // `on_commit` runs under the lock with the new record (keep it short). A
  // failed save ("Could not save settings: {cause}") changes nothing.
  Result<std::optional<Settings>> rewrite(const std::function<bool(Settings&)>& change,
                                          const std::function<void(const Settings&)>& on_commit = {});

 private:
  const std::filesystem::path path_;
  mutable std::mutex mutex_;
  Settings record_;
  std::uint64_t version_ = 0;  // counts the replaces, so a writer sees it was overtaken
};

}  // namespace tarnwick
