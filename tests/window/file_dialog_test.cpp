// The real open and save dialogs (GTK, under Xvfb), driven as a user would:
// accepting answers the chosen path, cancelling answers none.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/linux/file_dialogs_gtk.hpp"
#include "support/test_app.hpp"
#include "window/window_support.hpp"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

class FileDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gtk_init(nullptr, nullptr); }

  FileDialogTest() {
    parent_ = platform::GObjectHolder<GtkWidget>::share(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_widget_show(parent_.get());
    dialogs_ = platform::make_gtk_file_dialogs([w = parent_.get()] { return GTK_WINDOW(w); });
  }
  ~FileDialogTest() override { gtk_widget_destroy(parent_.get()); }

  // Asks for a file; answers once the dialog of `type` shows, modal to the parent.
  template <class Check>
  GtkWidget* ask(platform::FileDialogRequest request, Check is_type) {
    answer_.reset();
    dialogs_->choose(std::move(request), [this](std::optional<std::string> path) { answer_ = std::move(path); });
    return shown(is_type);
  }

  // Waits until a dialog of `type` shows; null when none does.
  template <class Check>
  static GtkWidget* shown(Check is_type) {
    GtkWidget* found = nullptr;
    run_until([&] {
      GList* all = gtk_window_list_toplevels();
      for (GList* w = all; w; w = w->next)
        if (is_type(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) found = GTK_WIDGET(w->data);
      g_list_free(all);
      return found != nullptr;
    });
    return found;
  }

  // Moves a save dialog to the test's folder, as a user would, and waits
  // until the dialog shows it.
  void go_to_folder(GtkWidget* chooser) {
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder_.path().c_str());
    EXPECT_TRUE(run_until([&] { return in_folder(chooser); }));
  }

  bool in_folder(GtkWidget* chooser) const {
    platform::GCharsHolder now(gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser)));
    return now && folder_.path() == now.get();
  }

  // A click on the dialog's button for `response`.
  static void click(GtkWidget* dialog, int response) {
    gtk_button_clicked(GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response)));
  }

  // The click, and the answer it brings.
  std::optional<std::string> respond(GtkWidget* dialog, int response) {
    click(dialog, response);
    EXPECT_TRUE(run_until([&] { return answer_.has_value(); }));
    return answer_.value_or(std::nullopt);
  }

  static platform::FileDialogRequest save(std::string name) {
    return {platform::FileDialogMode::Save, "Import Settings from LoL Client", "Tarnwick settings (*.tarnwick-settings)",
            "*.tarnwick-settings", std::move(name), "tarnwick-settings"};
  }

  static bool is_chooser(gpointer w) { return GTK_IS_FILE_CHOOSER_DIALOG(w); }
  static bool is_question(gpointer w) { return GTK_IS_MESSAGE_DIALOG(w); }

  TempDir folder_;
  platform::GObjectHolder<GtkWidget> parent_;
  std::shared_ptr<platform::FileDialogs> dialogs_;
  std::optional<std::optional<std::string>> answer_;
};

TEST_F(FileDialogTest, SaveAnswersThePathWithTheExtensionAndCancelAnswersNone) {
  GtkWidget* chooser = ask(save("Ana settings.tarnwick-settings"), is_chooser);
  ASSERT_NE(chooser, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(chooser)), "Import Settings from LoL Client");
  EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(chooser)));
  EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(chooser)), GTK_WINDOW(parent_.get()));
  go_to_folder(chooser);
  EXPECT_EQ(respond(chooser, GTK_RESPONSE_ACCEPT), (folder_.path() / "Ana settings.tarnwick-settings").string());

  // A name typed without an extension gets it.
  chooser = ask(save("plain"), is_chooser);
  ASSERT_NE(chooser, nullptr);
  go_to_folder(chooser);
  EXPECT_EQ(respond(chooser, GTK_RESPONSE_ACCEPT), (folder_.path() / "plain.tarnwick-settings").string());

  chooser = ask({platform::FileDialogMode::Open, "Export Settings to LoL Client", "Tarnwick settings (*.tarnwick-settings)",
                 "*.tarnwick-settings", "", ""},
                is_chooser);
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(respond(chooser, GTK_RESPONSE_CANCEL), std::nullopt);
}

// Replacing a file needs a yes, whether the name was typed whole or gets
// the extension added; without one the chooser comes back for another name.
TEST_F(FileDialogTest, ReplacingAFileNeedsAYes) {
  const auto taken = (folder_.path() / "taken.tarnwick-settings").string();
  std::ofstream(taken) << "{}";
  for (const char* typed : {"taken", "taken.tarnwick-settings"}) {
    SCOPED_TRACE(typed);
    GtkWidget* chooser = ask(save("proposed"), is_chooser);
    ASSERT_NE(chooser, nullptr);
    go_to_folder(chooser);
    // Typed just before the click, as a user would: the chooser's entry may
    // have completed the proposed name by then, once it listed the folder.
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), typed);
    click(chooser, GTK_RESPONSE_ACCEPT);
    GtkWidget* question = shown(is_question);
    ASSERT_NE(question, nullptr);
    click(question, GTK_RESPONSE_CANCEL);
    ASSERT_EQ(shown(is_chooser), chooser);
    EXPECT_FALSE(answer_.has_value());

    EXPECT_TRUE(run_until([&] { return in_folder(chooser); }));
    click(chooser, GTK_RESPONSE_ACCEPT);
    question = shown(is_question);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(respond(question, GTK_RESPONSE_ACCEPT), taken);
  }
}

// A dialog that goes without an answer still answers: the replace question
// goes with the main window, and the command gets none instead of waiting
// for ever.
TEST_F(FileDialogTest, AQuestionThatGoesWithItsWindowAnswersNone) {
  const auto taken = (folder_.path() / "taken.tarnwick-settings").string();
  std::ofstream(taken) << "{}";
  auto window = platform::GObjectHolder<GtkWidget>::share(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_widget_show(window.get());
  auto dialogs = platform::make_gtk_file_dialogs([w = window.get()] { return GTK_WINDOW(w); });
  answer_.reset();
  dialogs->choose(save("taken"), [this](std::optional<std::string> path) { answer_ = std::move(path); });
  GtkWidget* chooser = shown(is_chooser);
  ASSERT_NE(chooser, nullptr);
  go_to_folder(chooser);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), "taken");
  click(chooser, GTK_RESPONSE_ACCEPT);
  ASSERT_NE(shown(is_question), nullptr);

  gtk_widget_destroy(window.get());
  EXPECT_TRUE(run_until([&] { return answer_.has_value(); }, std::chrono::seconds(5)));
  EXPECT_EQ(answer_.value_or("no answer"), std::nullopt);
}

}  // namespace
