#pragma once
// File dialogs that answer from a queue: a path, or a cancel. An empty queue
// cancels. Every request is recorded, for tests and the browser harness.
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_dialogs.hpp"

namespace tarnwick::harness {

class ScriptedFileDialogs final : public platform::FileDialogs {
 public:
  void choose(platform::FileDialogRequest request, platform::FileDialogAnswer done) override;

  void answer(std::optional<std::string> path);  // queues one answer
  std::vector<platform::FileDialogRequest> requests() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::optional<std::string>> answers_;
  std::vector<platform::FileDialogRequest> requests_;
};

}  // namespace tarnwick::harness
