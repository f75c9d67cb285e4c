// The tune search of the command line ("/T folder|title"): which file of the
// folder it opens, where the caret goes, and the three ways it ends the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/StartUp.h"
#include "commands/TuneBookCommands.h"
#include "music/AbcWorkFiles.h"
#include "music/ScoreCommands.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "support/MemoryMainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

// Each test runs with a memory main window, a shell opener that only records its targets, and an
// empty dotune folder with a sub folder. The working directory is saved because DoTune changes it,
// and TearDown puts it back.
class DoTuneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMainWindow(&window);
    InstallScoreCommands();
    // Records each target and reports success, so the PDF hand-off can be checked afterwards.
    SetShellOpener([this](const std::string& target) {
      opened.push_back(target);
      return true;
    });
    folder = test::TestHome() + "dotune/";
    fs::remove_all(folder);
    fs::create_directories(folder + "sub");
    start = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(start);
    ResetProcesses();
    SetMainWindow(nullptr);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder + name, std::ios::binary) << text;
  }

  test::MemoryMainWindow window;
  std::vector<std::string> opened;
  std::string folder;
  fs::path start;
};

// Lines end in line feeds only, while the editor's text ends them with CR LF.
const char kTune[] = "X:1\nT:Found Here\nM:4/4\nL:1/8\nK:G\nGABc dedB|\n";

TEST_F(DoTuneTest, TheAbcFileComesBeforeTheTextFileAndLineFeedsDoNotMatter) {
  Write("b.txt", kTune);
  // c.ABC holds the title in its second tune. a.abc's "Found Here too" is no match, because the
  // line sought ends at the title. b.txt holds the same tune but loses to the ABC file, and the
  // upper-case extension still counts as ABC.
  Write("c.ABC", "X:1\nT:Other\nK:G\nabc|\n\nX:2\nT:Found Here\nM:4/4\nL:1/8\nK:G\nGABc dedB|\n");
  Write("a.abc", "X:1\nT:Found Here too\nK:G\nabc|\n");
  EXPECT_TRUE(DoTune("/T " + folder + "|Found Here"));
  EXPECT_TRUE(Dialogs().Texts().empty());
  EXPECT_EQ(CurrentFileName, folder + "c.ABC");
  EXPECT_EQ(fs::current_path().string() + "/", folder);
  EXPECT_FALSE(MainMenu().Checked("SubDirs"));
  ASSERT_NE(CurrentEditor, nullptr);
  // The caret sits at the start of the matching T: line, with nothing selected.
  EXPECT_EQ(TextOffsetOf(CurrentEditor->SelStart()), CurrentText.find("T:Found Here\r"));
  EXPECT_EQ(CurrentEditor->SelLength(), 0u);
  EXPECT_EQ(opened, std::vector<std::string>{AbcPdfFile()});
  EXPECT_FALSE(window.Terminated());
}

TEST_F(DoTuneTest, EachFailureSaysSoAndEndsTheProgram) {
  Write("sub/deep.abc", kTune);
  struct Case {
    std::string parameter;
    std::string message;
    bool folderMadeCurrent;
  } cases[] = {
      {"/T " + folder + "Found Here", "\"|\" not found in Parameter", false},
      {"/T " + folder + "none|Found Here", "Folder does not exist:\r" + folder + "none/", false},
      // Only the folder itself is searched, not its sub-folders.
      {"/T " + folder + "|Found Here",
       "T:Found Here\r not found in any suitable files in folder\r" + folder, true},
  };
  for (const Case& c : cases) {
    // Each case gets its own window, since each case must end its own program. The fixture's
    // window comes back at the end of the loop.
    test::MemoryMainWindow caseWindow;
    SetMainWindow(&caseWindow);
    Dialogs().Clear();
    Dialogs().Answer(mrOk);
    ProgramEnding = false;
    // Each case starts from the start directory, so the last check sees only this case's change.
    fs::current_path(start);
    EXPECT_FALSE(DoTune(c.parameter)) << c.parameter;
    EXPECT_EQ(Dialogs().Last().text, c.message);
    EXPECT_EQ(Dialogs().Last().helpContext, TuneSearchHelp);
    EXPECT_TRUE(caseWindow.Terminated());
    EXPECT_TRUE(opened.empty());
    // Only the case whose folder exists makes it current. The other failures end before that.
    EXPECT_EQ(fs::current_path() != start, c.folderMadeCurrent) << c.parameter;
    SetMainWindow(&window);
  }
}

}  // namespace
}  // namespace quorrel
