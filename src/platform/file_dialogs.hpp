#pragma once
// The desktop's open and save dialogs, modal to the main window. The desktop
// shell provides the GTK one; tests and the browser harness script answers.
#include <functional>
#include <optional>
#include <string>

namespace tarnwick::platform {

enum class FileDialogMode { Open, Save };

struct FileDialogRequest {
  FileDialogMode mode = FileDialogMode::Open;
  std::string title;
  std::string filter_name;     // "Tarnwick settings (*.tarnwick-settings)"
  std::string filter_pattern;  // "*.tarnwick-settings"
  // Save mode: the proposed file name, and the extension (without the dot)
  // given to a chosen name that has none.
  std::string proposed_name;
  std::string default_extension;
};

// The chosen path in the file system's own bytes; none when the user
// cancelled or the dialog could not be shown.
using FileDialogAnswer = std::function<void(std::optional<std::string> path)>;

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // thread: any; returns at once. Calls `done` exactly once, on any thread.
  // A save dialog has confirmed replacing an existing file before it answers.
  virtual void choose(FileDialogRequest request, FileDialogAnswer done) = 0;
};

}  // namespace tarnwick::platform
