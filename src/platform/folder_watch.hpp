#pragma once
// Change notification for one folder's own entries (not its sub-folders),
// delivered on a thread of the watcher's own.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/result.hpp"

namespace tarnwick::platform {

// One notification: the paths it names (the folder joined with the entry).
struct FolderChange {
  std::vector<std::filesystem::path> paths;
};

// thread: the watcher's. An error stands for notifications that were lost.
using FolderChangeHandler = std::function<void(Result<FolderChange>)>;

class FolderWatcher {
 public:
  // Fails when the folder cannot be watched (for example, it does not exist).
  static Result<std::unique_ptr<FolderWatcher>> watch(const std::filesystem::path& folder,
                                                      FolderChangeHandler handler);
  // Stops the thread and waits for it; the handler is not called afterwards.
  virtual ~FolderWatcher() = default;
};

}  // namespace tarnwick::platform
