#pragma once
#include <filesystem>
#include <memory>

#include "app/app_handle.hpp"
#include "util/result.hpp"

namespace tarnwick {

struct DataFolders {
  std::filesystem::path data;
  std::filesystem::path cache;
};

// TARNWICK_DATA_DIR (used as given, also when empty) with its "cache"
// sub-folder, else the per-user configuration and cache folders.
Result<DataFolders> resolve_data_folders(const Config& config);

// thread: main, once. Builds and registers the one AppState and starts what
// runs beside the page. An error ends start-up.
Result<std::shared_ptr<AppState>> setup_app(const AppHandle& app);

}  // namespace tarnwick
