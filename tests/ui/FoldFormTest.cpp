// File > Compare folder in the real window: the folder chooser, one button per file
// of the document's folder with its state, and a click that starts the compare
// program (a script that hands its arguments back through a pipe).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "commands/StartUp.h"
#include "platform/IniFile.h"
#include "platform/Processes.h"
#include "shell/Hooks.h"
#include "shell/Settings.h"
#include "shell/ShellState.h"
#include "support/ModalForm.h"
#include "support/RecordedArguments.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFolder.h"
#include "support/TestFiles.h"
#include "support/TestWindow.h"
#include "ui/publish/FoldForm.h"
#include "ui/shell/SplashForm.h"
#include "ui/shell/WebForm.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;
using test::WhenShown;

class FoldFormTest : public ::testing::Test {
 protected:
  // The form becomes the main window before its splash and FormActivate so that start-up runs
  // against it, and InstallFoldForm wires the fold form before the menu is used.
  void SetUp() override {
    form_ = std::make_unique<TWebForm>();
    SetMainWindow(form_.get());
    form_->SetSplash(new TSplashForm(form_.get()));
    FormActivate();
    InstallFoldForm();
    QApplication::processEvents();
    site_ = test::SiteTestFolder() + "fold site/";
    other_ = test::SiteTestFolder() + "older copy/";
    fs::create_directories(site_ + "images");
    fs::create_directories(other_);
    pipe_ = test::TestHome() + "fold-arguments";
    fs::remove(pipe_);
    // mkfifo fails when the path already exists, which is why any leftover pipe is removed first.
    ASSERT_EQ(mkfifo(pipe_.c_str(), 0600), 0);
    const std::string recorder = test::TestHome() + "record args";
    // The recorder writes its arguments into the pipe; 0755 makes it runnable, and the ExamDiff
    // setting makes it the program a file button starts.
    std::ofstream(recorder) << "#!/bin/sh\n" << test::ArgumentRecorderScript(pipe_);
    chmod(recorder.c_str(), 0755);
    SettingsIni->WriteString("System", "ExamDiff", recorder);
  }
  void TearDown() override {
    // The fold form hook is emptied and the pipe removed, so the next SetUp starts from nothing.
    ResetProcesses();
    FoldFormHook.Set(nullptr);
    fs::remove(pipe_);
    test::CloseTestWindow(form_);
  }

  std::unique_ptr<TWebForm> form_;
  std::string site_, other_, pipe_;
};

TEST_F(FoldFormTest, CompareFolderShowsAButtonPerFileAndAClickComparesIt) {
  test::WriteFile(site_ + "index.htm", "<p>new</p>\n");
  test::WriteFile(other_ + "index.htm", "<p>old</p>\n");
  test::WriteFile(site_ + "same.css", "p {}\n");
  test::WriteFile(other_ + "same.css", "p {}\n");
  test::WriteFile(site_ + "new.js", "a();\n");
  test::WriteFile(site_ + "logo.png", "\x89PNG");
  test::WriteFile(other_ + "logo.png", "\x89PNG other");
  // This answer goes to the Open Tab file dialog, which makes site_ the current folder.
  Dialogs().AnswerPath(site_ + "index.htm");
  form_->Action("OpenTab")->trigger();
  QApplication::processEvents();
  ASSERT_EQ(CurrentFolder, site_);

  QAction* item = form_->Action("CompareFolder");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  Dialogs().AnswerPath(other_.substr(0, other_.size() - 1));  // as a chooser gives it
  bool seen = false;
  std::vector<std::string> arguments;
  // The callback runs while the modal fold form is open, and seen records that it ran.
  WhenShown<TFoldForm>(seen, [&](TFoldForm& fold) {
    EXPECT_EQ(fold.windowTitle(), "Compare files in this folder with those in another folder");
    std::map<QString, bool> states;
    for (QPushButton* button : fold.FileButtons) {
      states[button->text()] = button->isEnabled();
      EXPECT_EQ(button->width(), 90);
    }
    EXPECT_EQ(states, (std::map<QString, bool>{
                          {"index.htm", true}, {"new.js", false}, {"same.css", false}}))
        << "no button for the picture nor the folder";
    ASSERT_FALSE(fold.FileButtons.empty());
    EXPECT_EQ(fold.FileButtons[0]->geometry().topLeft(), QPoint(12, 50));
    // The first button is index.htm, and its click starts the recorder with the other folder's
    // file first, then this folder's file.
    fold.FileButtons[0]->click();
    arguments = test::RecordedArguments(pipe_);

    // Another folder, where the page is the same: its button goes dead. A
    // cancelled chooser leaves the buttons as they are.
    const std::string twin = test::SiteTestFolder() + "twin/";
    // In twin, index.htm matches and new.js differs, while same.css is absent, so the expected
    // states swap for index.htm and new.js.
    test::WriteFile(twin + "index.htm", "<p>new</p>\n");
    test::WriteFile(twin + "new.js", "b();\n");
    Dialogs().AnswerPath(twin);
    fold.SelBtn->click();
    // The cancelled chooser must leave the twin states in place.
    Dialogs().CancelPath();
    fold.SelBtn->click();
    states.clear();
    for (QPushButton* button : fold.FileButtons) states[button->text()] = button->isEnabled();
    EXPECT_EQ(states, (std::map<QString, bool>{
                          {"index.htm", false}, {"new.js", true}, {"same.css", false}}));
    fold.ExitBtn->click();
  });
  // trigger returns only after ExitBtn closes the form, so arguments is filled by then.
  item->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(arguments, (std::vector<std::string>{other_ + "index.htm", site_ + "index.htm"}));
  // There are four path calls: the Open Tab dialog, the chooser as the form opens, twin, and the
  // cancel, so calls 1 to 3 are folder choosers.
  ASSERT_EQ(Dialogs().PathCalls().size(), 4u);
  for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(Dialogs().PathCalls()[i].folderChooser);
  EXPECT_EQ(Dialogs().PathCalls()[3].call.folder, test::SiteTestFolder() + "twin/")
      << "the chooser starts at the folder chosen last";

  // A chooser cancelled as the form opens ends the command: no form shows.
  Dialogs().CancelPath();
  bool shown = false;
  // If a modal form did open, the zero timer closes it so that trigger returns, and shown records
  // the failure.
  QTimer::singleShot(0, qApp, [&shown] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      shown = true;
      modal->close();
    }
  });
  item->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(shown);
  // No answer left over shows that the cancel was used by the chooser.
  EXPECT_EQ(Dialogs().UnusedAnswers(), 0u);
}

}  // namespace
}  // namespace quorrel
