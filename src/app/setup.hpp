#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "app/app_handle.hpp"
#include "lcu/lcu_notifier.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct DataFolders {
  std::filesystem::path data;
  std::filesystem::path cache;
};

// `data_dir_override` (TARNWICK_DATA_DIR, used as given, also when empty)
// with its "cache" sub-folder, else the per-user configuration and cache
// folders. Only the program's entry reads the environment for it.
Result<DataFolders> resolve_data_folders(const Config& config,
                                         const std::optional<std::filesystem::path>& data_dir_override);

// What the League-client side tells the page (the shell's events) and the
// window (the shell's main window, once it exists).
LcuNotifier lcu_notifier(const AppHandle& app);

// thread: main, once. Builds and registers the one AppState in `folders`
// (created when missing) and starts what runs beside the page. An error ends
// start-up.
Result<std::shared_ptr<AppState>> setup_app(const AppHandle& app, const DataFolders& folders);

}  // namespace tarnwick
