#pragma once
// Waiting for a file dialog from a task without holding any thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/file_dialogs.hpp"
#include "runtime/task.hpp"

namespace tarnwick::game_settings {

// thread: runtime. Resumes on the awaiting task's executor with the answer.
Task<std::optional<std::string>> choose_file(std::shared_ptr<platform::FileDialogs> dialogs,
                                             platform::FileDialogRequest request);

}  // namespace tarnwick::game_settings
