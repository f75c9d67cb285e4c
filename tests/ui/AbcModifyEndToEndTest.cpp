// The ABC commands that rewrite a tune, in the real window from their menu items:
// Transpose with the real abc2abc, and Add piano part; both end by showing the
// score, which goes to the desktop's opener (a recorder here).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <string>
#include <vector>

#include "music/AbcTestSupport.h"
#include "music/AbcWorkFiles.h"
#include "music/MyPlayer.h"
#include "platform/Launcher.h"
#include "platform/Processes.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownWindowTest.h"
#include "ui/shell/WebForm.h"

namespace quorrel {
namespace {

using test::Dialogs;

class AbcModifyEndToEndTest : public test::ShownWindowTest {
 protected:
  AbcModifyEndToEndTest() : ShownWindowTest("abcmodify/") {}
  void SetUp() override {
    ShownWindowTest::SetUp();
    SetShellOpener([this](const std::string& target) {
      opened.push_back(target);
      return true;
    });
  }
  void TearDown() override {
    Player.CloseDevice();
    ResetProcesses();
    ShownWindowTest::TearDown();
  }
  void OpenColeraine() {
    const std::string text =
        test::InstalledFile("/usr/share/doc/abcmidi/examples/coleraine.abc", "abcmidi");
    OpenFile("coleraine.abc", test::Crlf(test::Lf(text)));
    Player.CloseDevice();
    opened.clear();
  }
  void Trigger(const char* name) {
    QAction* action = form->Action(name);
    ASSERT_NE(action, nullptr) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
    QApplication::processEvents();
  }

  std::vector<std::string> opened;
};

TEST_F(AbcModifyEndToEndTest, TransposeChangesTheKeyAndNotesAndShowsTheScore) {
  OpenColeraine();
  const std::string before = CurrentText;
  ASSERT_NE(before.find("K: Am"), std::string::npos);
  Dialogs().AnswerText("2");
  Trigger("Transpose");
  EXPECT_NE(CurrentText.find("K:Bm"), std::string::npos);
  EXPECT_EQ(CurrentText.find("K: Am"), std::string::npos);
  EXPECT_NE(CurrentText, before);
  EXPECT_EQ(opened, std::vector<std::string>{AbcPdfFile()});
}

TEST_F(AbcModifyEndToEndTest, AddPianoPartInsertsTheThreeVoices) {
  OpenColeraine();
  CurrentEditor->Select(CurrentEditor->TextLength(), 0);  // on no tune: the last section
  Dialogs().Answer(mrNo);  // not a copy of the tune in the right hand
  Trigger("AddPiano");
  EXPECT_NE(CurrentText.find("%%staves 1 {2 3}\r\n"), std::string::npos);
  EXPECT_NE(CurrentText.find("\r\nV:2 treble\r\n"), std::string::npos);
  EXPECT_NE(CurrentText.find("\r\nV:3 bass octave=-2\r\n"), std::string::npos);
  // Changed, and saved by the score, which sets the document as it is.
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(CurrentFileName, saved));
  EXPECT_NE(saved.find("\r\nV:3 bass octave=-2\r\n"), std::string::npos);
  EXPECT_EQ(opened, std::vector<std::string>{AbcPdfFile()});
}

}  // namespace
}  // namespace quorrel
