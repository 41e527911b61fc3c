#include "app/settings/settings_store.hpp"

#include "fs/files.hpp"

namespace tarnwick {

Settings SettingsStore::copy() const {
  std::lock_guard lock(mutex_);
  return record_;
}

std::optional<OwnPlayer> SettingsStore::own_player() const {
  std::lock_guard lock(mutex_);
  if (!record_.puuid) return std::nullopt;
  return OwnPlayer{*record_.puuid, record_.gameName.value_or(""), record_.tagLine.value_or("")};
}

void SettingsStore::change_in_memory(const std::function<void(Settings&)>& change) {
  std::lock_guard lock(mutex_);
  change(record_);
  ++version_;
}

Result<std::optional<Settings>> SettingsStore::rewrite(const std::function<bool(Settings&)>& change,
                                                       const std::function<void(const Settings&)>& on_commit) {
  for (;;) {
    Settings next;
    std::uint64_t seen;
    {
      std::lock_guard lock(mutex_);
      next = record_;
      seen = version_;
    }
    if (!change(next)) return std::optional<Settings>();
    // The slow part, with no lock held: another writer (the main thread
    // among them) goes on meanwhile.
    auto staged = fs::stage_file(path_, serialize_settings_pretty(next));
    if (!staged) return fail(std::string(kSaveSettingsFailed) + staged.error());
    std::lock_guard lock(mutex_);
    // Overtaken: build the change again on the newer record; the staged
    // file is dropped unused.
    if (version_ != seen) continue;
    if (auto placed = staged->commit(); !placed) return fail(std::string(kSaveSettingsFailed) + placed.error());
    record_ = next;
    ++version_;
    if (on_commit) on_commit(record_);
    return std::optional<Settings>(std::move(next));
  }
}

}  // namespace tarnwick
