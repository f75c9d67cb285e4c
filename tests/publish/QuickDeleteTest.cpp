// Quick delete on real folder trees: which names go, links and other file systems
// left alone, unreadable folders passed over, the user's stop, and the three items
// of the File menu's QDel sub-menu.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/Paths.h"
#include "publish/QuickDelete.h"
#include "shell/DBoxUnit.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"
#include "support/MemoryMainWindow.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;
using test::WriteFile;

// The back-up ending matches in any case (".Bak", ".bak"). A tilde counts only right after the
// dot, so "~notes.txt" stays. A name that merely contains "Thumbs.db", or ends in it after other
// letters, is kept as the table shows.
TEST(QuickDeleteNameTest, BackUpsTildeFilesAndThumbnailCachesGoAndNothingElse) {
  struct Case {
    const char* name;
    bool deleted;
  } cases[] = {
      {"page.htm.Bak", true}, {"old.bak", true},        {"x.~tmp", true},       {"a.~", true},
      {"Thumbs.db", true},    {"PhotoThumb.DB", true},  {"page.htm", false},    {"bak.htm", false},
      {"~notes.txt", false},  {"Thumbs.db.txt", false}, {"mythumbs.db", false}, {"backup", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsQuickDeleteName(c.name), c.deleted) << c.name;
}

// Access errors become 5 and missing-path errors become 3. Any other errno, such as EIO, comes
// back unchanged.
TEST(QuickDeleteNameTest, AccessDeniedIsCodeFiveAndAMissingFolderThree) {
  struct Case {
    int error;
    int code;
  } cases[] = {{EACCES, 5}, {EPERM, 5}, {ENOENT, 3}, {ENOTDIR, 3}, {EIO, EIO}};
  for (const Case& c : cases) EXPECT_EQ(IoErrorCode(c.error), c.code) << c.error;
}

// The window lets the user stop the walk while it lets events in.
class StoppingWindow : public test::MemoryMainWindow {
 public:
  // Every pass is counted. When stopOnEvents is set, clearing CurrentCommand is the user's stop,
  // and the walk then ends with the "terminated by user" status.
  void ProcessMessages() override {
    ++passes;
    if (stopOnEvents) CurrentCommand.clear();
  }
  bool stopOnEvents = false;
  int passes = 0;
};

// tree_ and outside_ both sit directly below the test home, which the QDel All test relies on when
// it looks for them as first-level folders.
class QuickDeleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMainWindow(&window_);
    InstallQuickDeleteCommands();
    tree_ = test::TestHome() + "site/";
    outside_ = test::TestHome() + "elsewhere/";
    fs::create_directories(tree_);
    fs::create_directories(outside_);
  }
  // The main window pointer is cleared because window_ dies with the fixture.
  void TearDown() override { SetMainWindow(nullptr); }

  // ShowStatus sets its messages off with two blanks.
  std::string Status() const { return window_.StatusText(MessagePanel).substr(2); }

  StoppingWindow window_;
  std::string tree_;
  std::string outside_;
};

// locked.Bak is read-only yet goes, since deleting it depends on the folder and not on the file's
// own mode. The symlink to outside_ must survive as a link, and the file behind it must stay. No
// dialog may appear.
TEST_F(QuickDeleteTest, QDelOneCleansTheCurrentFolderTreeAndKeepsPagesAndLinkedFolders) {
  WriteFile(tree_ + "page.htm", "<p>page</p>");
  WriteFile(tree_ + "page.htm.Bak", "old");
  WriteFile(tree_ + ".hidden.bak", "old");
  WriteFile(tree_ + "sub/x.~tmp", "work");
  WriteFile(tree_ + "sub/deeper/Thumbs.db", "cache");
  WriteFile(tree_ + "sub/deeper/photo.jpg", "jpeg");
  WriteFile(tree_ + "locked.Bak", "read-only");
  chmod((tree_ + "locked.Bak").c_str(), 0444);
  WriteFile(outside_ + "keep.Bak", "not in the tree");
  // The link points out of the tree, to a folder holding a .Bak file that must not be deleted.
  fs::create_directory_symlink(outside_, tree_ + "linked");
  CurrentFolder = tree_;

  ASSERT_TRUE(MainMenu().Click(QDelOneCommand));

  for (const char* gone :
       {"page.htm.Bak", ".hidden.bak", "sub/x.~tmp", "sub/deeper/Thumbs.db", "locked.Bak"}) {
    EXPECT_FALSE(fs::exists(tree_ + gone)) << gone;
  }
  EXPECT_TRUE(fs::exists(tree_ + "page.htm"));
  EXPECT_TRUE(fs::exists(tree_ + "sub/deeper/photo.jpg"));
  EXPECT_TRUE(fs::exists(outside_ + "keep.Bak")) << "a link was followed out of the tree";
  EXPECT_TRUE(fs::is_symlink(tree_ + "linked"));
  EXPECT_EQ(Status(), "Deleted in and below " + tree_);
  EXPECT_TRUE(Dialogs().Calls().empty());
}

// The closed folder has mode 0 only inside the block, so the exists checks come after it, when the
// path can be reached again. z/three.Bak shows that the walk went on past the closed folder.
TEST_F(QuickDeleteTest, AFolderNobodyMayReadIsPassedOverSilently) {
  WriteFile(tree_ + "a/one.Bak", "x");
  WriteFile(tree_ + "closed/two.Bak", "x");
  WriteFile(tree_ + "z/three.Bak", "x");
  CurrentFolder = tree_;
  {
    test::ReadOnlyFolder closed(tree_ + "closed", 0);
    ASSERT_TRUE(MainMenu().Click(QDelOneCommand));
  }
  // The streamed dialog text is only evaluated when the expectation fails, that is, when there is
  // at least one call.
  EXPECT_TRUE(Dialogs().Calls().empty()) << Dialogs().Texts().front();
  EXPECT_FALSE(fs::exists(tree_ + "a/one.Bak"));
  EXPECT_FALSE(fs::exists(tree_ + "z/three.Bak")) << "the walk ended at the closed folder";
  EXPECT_TRUE(fs::exists(tree_ + "closed/two.Bak"));
}

// The 3 in the message is IoErrorCode's value for a missing folder. A timeout of 1000 ms is what
// makes the box close itself.
TEST_F(QuickDeleteTest, AMissingStartFolderIsReportedInABoxThatClosesItself) {
  CurrentFolder = tree_ + "gone/";
  ASSERT_TRUE(MainMenu().Click(QDelOneCommand));
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_EQ(Dialogs().Last().text, "Cannot find " + tree_ + "gone/\rIOError 3");
  EXPECT_EQ(Dialogs().Last().timeoutMs, 1000);
}

// QDel All starts at the test home, so files both at the top and in site/ go. The labels must
// include each folder directly below home, end with "Deleted all", and leave out site/sub/.
TEST_F(QuickDeleteTest, QDelAllStartsAtHomeShowsEachFirstLevelFolderAndEndsWithDeletedAll) {
  WriteFile(test::TestHome() + "site/a.Bak", "x");
  WriteFile(test::TestHome() + "site/sub/b.Bak", "x");
  WriteFile(test::TestHome() + "top.Bak", "x");
  ASSERT_TRUE(MainMenu().Click(QDelAllCommand));
  EXPECT_FALSE(fs::exists(test::TestHome() + "site/a.Bak"));
  EXPECT_FALSE(fs::exists(test::TestHome() + "top.Bak"));
  EXPECT_EQ(Status(), "Deleted all backup files");
  ASSERT_FALSE(window_.quickDeleteLabels.empty());
  EXPECT_EQ(window_.quickDeleteLabels.back(), "Deleted all");
  // The folders directly below the start, and no deeper one.
  const auto& labels = window_.quickDeleteLabels;
  EXPECT_NE(std::find(labels.begin(), labels.end(), tree_), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), outside_), labels.end());
  EXPECT_EQ(std::find(labels.begin(), labels.end(), tree_ + "sub/"), labels.end());
}

// Both refusals make Click return false with exactly one message. kept.Bak shows that neither
// refusal deleted anything.
TEST_F(QuickDeleteTest, WithoutACurrentFolderQDelOneIsRefusedAndTheSpecificItemSaysItIsNotBuilt) {
  struct Case {
    const char* item;
    std::string folder;
    const char* message;
  } cases[] = {
      {QDelOneCommand, "", "There is no current folder: open a document first."},
      {QDelSpecificCommand, "", "QDel specific is not yet implemented."},
  };
  WriteFile(tree_ + "kept.Bak", "x");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Dialogs().Clear();
    CurrentFolder = c.folder;
    EXPECT_FALSE(MainMenu().Click(c.item));
    ASSERT_EQ(Dialogs().UncentredTexts().size(), 1u);
    EXPECT_EQ(Dialogs().UncentredTexts().front(), c.message);
  }
  EXPECT_TRUE(fs::exists(tree_ + "kept.Bak")) << "a refused run deleted something";
}

// Numbering from 100 gives all 40 folders three-digit names, so name order and number order agree.
// f100 must be cleaned and f139 still there, which shows the stop at the first pass ended the
// walk.
TEST_F(QuickDeleteTest, TheUsersStopEndsTheWalkAndSaysSo) {
  for (int i = 0; i < 40; ++i) WriteFile(tree_ + "f" + std::to_string(100 + i) + "/x.Bak", "x");
  window_.stopOnEvents = true;
  CurrentFolder = tree_;
  ASSERT_TRUE(MainMenu().Click(QDelOneCommand));
  EXPECT_EQ(Status(), "QDel terminated by user.");
  EXPECT_GE(window_.passes, 1);
  EXPECT_TRUE(fs::exists(tree_ + "f139/x.Bak")) << "the walk went on after the stop";
  EXPECT_FALSE(fs::exists(tree_ + "f100/x.Bak"));
}

}  // namespace
}  // namespace quorrel
