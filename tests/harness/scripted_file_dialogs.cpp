/*
 * Answers file dialogs at once from a queue of scripted paths and records every request, both
 * under one mutex; with the queue empty, choose answers nullopt, which is a cancel.
 */
#include "harness/scripted_file_dialogs.hpp"

namespace tarnwick::harness {

void ScriptedFileDialogs::choose(platform::FileDialogRequest request, platform::FileDialogAnswer done) {
  std::optional<std::string> path;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
    if (!answers_.empty()) {
      path = std::move(answers_.front());
      answers_.pop_front();
    }
  }
  // done is called outside the lock, so it may call answer or requests without deadlocking.
  done(std::move(path));
}

void ScriptedFileDialogs::answer(std::optional<std::string> path) {
  std::lock_guard lock(mutex_);
  answers_.push_back(std::move(path));
}

std::vector<platform::FileDialogRequest> ScriptedFileDialogs::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace tarnwick::harness
