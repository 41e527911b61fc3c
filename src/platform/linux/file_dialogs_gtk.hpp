#pragma once
// GtkFileChooserNative as the program's open and save dialogs.
#include <gtk/gtk.h>

#include <functional>
#include <memory>

#include "platform/file_dialogs.hpp"

namespace tarnwick::platform {

// `parent` is asked on the main thread for the window the dialogs are modal
// to (null: none).
std::shared_ptr<FileDialogs> make_gtk_file_dialogs(std::function<GtkWindow*()> parent);

}  // namespace tarnwick::platform
