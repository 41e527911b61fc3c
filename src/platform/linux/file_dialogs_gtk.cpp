#include "platform/linux/file_dialogs_gtk.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/linux/gobject_holder.hpp"
#include "platform/linux/main_thread.hpp"

namespace tarnwick::platform {

namespace {

// One dialog from show to answer. Exactly one stage owns it at a time: the
// chooser's response handler, then, for a file that exists, the replace
// question's. GTK drops a stage's handler with its widget, so a dialog
// whose widget goes without a response (the question goes with the main
// window) is freed there and answers none: the command never waits forever.
struct Pending {
  FileDialogRequest request;
  FileDialogAnswer done;  // empty once answered
  GtkWindow* parent = nullptr;
  GObjectHolder<GtkFileChooserNative> chooser;

  Pending(FileDialogRequest r, FileDialogAnswer d, GtkWindow* p)
      : request(std::move(r)), done(std::move(d)), parent(p) {}
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;
  ~Pending() { answer(std::nullopt); }

  void answer(std::optional<std::string> path) {
    if (auto answer_once = std::exchange(done, nullptr)) answer_once(std::move(path));
  }
};

// What the chooser's handler owns; empty while the question has the dialog.
using PendingSlot = std::unique_ptr<Pending>;

void free_slot(gpointer data, GClosure*) { delete static_cast<PendingSlot*>(data); }

bool has_extension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.find('.') != std::string::npos;
}

struct Question {
  PendingSlot pending;
  PendingSlot* chooser_slot;  // where the dialog goes back for another name
  std::string chosen;         // as the chooser answered it
  std::string path;           // with the extension we add
};

void free_question(gpointer data, GClosure*) { delete static_cast<Question*>(data); }

// Replace: the answer. Cancel: back to the chooser for another name, in
// the folder and with the name chosen (a hidden chooser forgets its folder).
void on_question(GtkDialog* dialog, gint response, gpointer data) {
  auto* question = static_cast<Question*>(data);
  PendingSlot pending = std::move(question->pending);
  if (!pending) return;
  const std::string chosen = std::move(question->chosen);
  std::string path = std::move(question->path);
  PendingSlot* chooser_slot = question->chooser_slot;
  gtk_widget_destroy(GTK_WIDGET(dialog));  // frees `question`
  if (response == GTK_RESPONSE_ACCEPT) return pending->answer(std::move(path));
  GtkFileChooserNative* native = pending->chooser.get();
  GCharsHolder folder(g_path_get_dirname(chosen.c_str()));
  GCharsHolder name(g_path_get_basename(chosen.c_str()));
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(native), folder.get());
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(native), name.get());
  // The chooser's slot lives as long as the chooser, which `pending` holds.
  *chooser_slot = std::move(pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

// GTK adds no extension of its own: a name the user typed without one gets
// the default. The overwrite question is ours, asked about the very path we
// answer: the chooser's own check never sees the name we extend, and its
// entry completes a typed name once the folder is listed, which can land
// after that check and before the chooser answers.
void finish_save(PendingSlot pending, PendingSlot* chooser_slot, std::string chosen) {
  std::string path = chosen;
  if (!has_extension(path) && !pending->request.default_extension.empty())
    path += "." + pending->request.default_extension;
  if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) return pending->answer(std::move(path));
  GCharsHolder base(g_path_get_basename(path.c_str()));
  GtkWidget* confirm = gtk_message_dialog_new(
      pending->parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "A file named \u201c%s\u201d already exists. Do you want to replace it?",
      base.get());
  gtk_dialog_add_buttons(GTK_DIALOG(confirm), "_Cancel", GTK_RESPONSE_CANCEL, "_Replace", GTK_RESPONSE_ACCEPT,
                         nullptr);
  auto* question = new Question{std::move(pending), chooser_slot, std::move(chosen), std::move(path)};
  g_signal_connect_data(confirm, "response", G_CALLBACK(on_question), question, free_question, GConnectFlags{});
  gtk_widget_show(confirm);
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* slot = static_cast<PendingSlot*>(data);
  if (!*slot) return;
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    GCharsHolder file(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
    if (file) path = file.get();
  }
  gtk_native_dialog_hide(dialog);
  PendingSlot pending = std::move(*slot);
  if (path && pending->request.mode == FileDialogMode::Save)
    return finish_save(std::move(pending), slot, std::move(*path));
  // Answered; `pending` then drops the chooser, as GTK's own examples
  // drop theirs in this handler.
  pending->answer(std::move(path));
}

// thread: main
void show(PendingSlot pending) {
  const bool save = pending->request.mode == FileDialogMode::Save;
  pending->chooser = GObjectHolder<GtkFileChooserNative>::adopt(gtk_file_chooser_native_new(
      pending->request.title.c_str(), pending->parent,
      save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, save ? "_Save" : "_Open", "_Cancel"));
  GtkFileChooserNative* native = pending->chooser.get();
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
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
  g_signal_connect_data(native, "response", G_CALLBACK(on_response), new PendingSlot(std::move(pending)), free_slot,
                        GConnectFlags{});
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

class GtkFileDialogs final : public FileDialogs {
 public:
  explicit GtkFileDialogs(std::function<GtkWindow*()> parent) : parent_(std::move(parent)) {}

  void choose(FileDialogRequest request, FileDialogAnswer done) override {
    run_on_main([parent = parent_, request = std::move(request), done = std::move(done)]() mutable {
      show(std::make_unique<Pending>(std::move(request), std::move(done), parent ? parent() : nullptr));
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
