#include "platform/linux/file_dialogs_gtk.hpp"

#include <memory>
#include <string>

#include "platform/linux/gobject_holder.hpp"
#include "platform/linux/main_thread.hpp"

namespace tarnwick::platform {

namespace {

// One dialog from show to answer; owned by the signal handlers in turn.
struct Pending {
  FileDialogRequest request;
  FileDialogAnswer done;
  GtkWindow* parent = nullptr;
  GObjectHolder<GtkFileChooserNative> chooser;
};

bool has_extension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.find('.') != std::string::npos;
}

struct Confirm {
  Pending* pending;
  std::string chosen;  // as the chooser answered it
  std::string path;    // with the extension we add
};

// Replace: the answer. Cancel: back to the chooser for another name, in
// the folder and with the name chosen (a hidden chooser forgets its folder).
void on_confirm(GtkDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Confirm> confirm(static_cast<Confirm*>(data));
  gtk_widget_destroy(GTK_WIDGET(dialog));
  Pending* pending = confirm->pending;
  if (response == GTK_RESPONSE_ACCEPT) {
    pending->done(std::move(confirm->path));
    delete pending;
    return;
  }
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(pending->chooser.get());
  GCharsHolder folder(g_path_get_dirname(confirm->chosen.c_str()));
  GCharsHolder name(g_path_get_basename(confirm->chosen.c_str()));
  gtk_file_chooser_set_current_folder(chooser, folder.get());
  gtk_file_chooser_set_current_name(chooser, name.get());
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(pending->chooser.get()));
}

// GTK adds no extension of its own: a name the user typed without one gets
// the default. The overwrite question is ours, asked about the very path we
// answer: the chooser's own check never sees the name we extend, and its
// entry completes a typed name once the folder is listed, which can land
// after that check and before the chooser answers.
void finish_save(Pending* pending, std::string chosen) {
  std::string path = chosen;
  if (!has_extension(path) && !pending->request.default_extension.empty())
    path += "." + pending->request.default_extension;
  if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
    pending->done(std::move(path));
    delete pending;
    return;
  }
  GCharsHolder base(g_path_get_basename(path.c_str()));
  GtkWidget* confirm = gtk_message_dialog_new(
      pending->parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "A file named \u201c%s\u201d already exists. Do you want to replace it?",
      base.get());
  gtk_dialog_add_buttons(GTK_DIALOG(confirm), "_Cancel", GTK_RESPONSE_CANCEL, "_Replace", GTK_RESPONSE_ACCEPT,
                         nullptr);
  auto* answer = new Confirm{pending, std::move(chosen), std::move(path)};
  g_signal_connect(confirm, "response", G_CALLBACK(on_confirm), answer);
  gtk_widget_show(confirm);
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    GCharsHolder file(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
    if (file) path = file.get();
  }
  gtk_native_dialog_hide(dialog);
  if (path && pending->request.mode == FileDialogMode::Save) return finish_save(pending, std::move(*path));
  pending->done(std::move(path));
  delete pending;
}

// thread: main
void show(Pending* pending) {
  const bool save = pending->request.mode == FileDialogMode::Save;
  pending->chooser = GObjectHolder<GtkFileChooserNative>::adopt(gtk_file_chooser_native_new(
      pending->request.title.c_str(), pending->parent,
      save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, save ? "_Save" : "_Open", "_Cancel"));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(pending->chooser.get());
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(pending->chooser.get()), TRUE);
  if (!pending->request.filter_pattern.empty()) {
    GtkFileFilter* filter = gtk_file_filter_new();  // floating: the chooser takes it
    gtk_file_filter_set_name(filter, pending->request.filter_name.c_str());
    gtk_file_filter_add_pattern(filter, pending->request.filter_pattern.c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }
  if (save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);  // see finish_save
    gtk_file_chooser_set_current_name(chooser, pending->request.proposed_name.c_str());
  }
  g_signal_connect(pending->chooser.get(), "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(pending->chooser.get()));
}

class GtkFileDialogs final : public FileDialogs {
 public:
  explicit GtkFileDialogs(std::function<GtkWindow*()> parent) : parent_(std::move(parent)) {}

  void choose(FileDialogRequest request, FileDialogAnswer done) override {
    run_on_main([parent = parent_, request = std::move(request), done = std::move(done)]() mutable {
      show(new Pending{std::move(request), std::move(done), parent ? parent() : nullptr, {}});
    });
  }

 private:
  std::function<GtkWindow*()> parent_;
};

}  // namespace

std::shared_ptr<FileDialogs> make_gtk_file_dialogs(std::function<GtkWindow*()> parent) {
  return std::make_shared<GtkFileDialogs>(std::move(parent));
}

}  // namespace tarnwick::platform
