// The ABC commands that rewrite a tune, in the real window from their menu items:
// Transpose with the real abc2abc, and Add piano part; both end by showing the
// score, which goes to the desktop's opener (a recorder here).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <string>
#include <vector>

#include "music/AbcWorkFiles.h"
#include "music/MyPlayer.h"
#include "platform/Launcher.h"
#include "platform/Processes.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/MusicWindowTest.h"
#include "support/ProgramOutput.h"
#include "support/ScriptedDialogs.h"
#include "ui/shell/WebForm.h"

namespace quorrel {
namespace {

using test::Dialogs;

class AbcModifyEndToEndTest : public test::MusicWindowTest {
 protected:
  AbcModifyEndToEndTest() : MusicWindowTest("abcmodify/") {}
  void OpenColeraine() {
    const std::string text =
        test::InstalledFile("/usr/share/doc/abcmidi/examples/coleraine.abc", "abcmidi");
    OpenQuietly("coleraine.abc", text);
  }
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
  EXPECT_EQ(opened, std::vector<std::string>{AbcPdfFile()});
}

TEST_F(AbcModifyEndToEndTest, ExtractPartsPrintsEachVoiceUnderItsName) {
  const std::string voices =
      test::InstalledFile("/usr/share/doc/abcm2ps/examples/voices.abc", "abcm2ps");
  OpenQuietly("voices.abc", voices);
  CurrentEditor->Select(EditorPosOf(CurrentText.find("T:W")), 0);
  Dialogs().Answer(mrNo);      // keep the chords
  Dialogs().AnswerText("80");  // the scale
  Trigger("ExParts");
  EXPECT_EQ(CurrentFileName, PartsAbcFile());
  EXPECT_NE(CurrentText.find("%%scale 0.80"), std::string::npos);
  ASSERT_EQ(opened, std::vector<std::string>{AbcPdfFile()});
  const std::string text = test::ProgramOutput("pdftotext -q '" + AbcPdfFile() + "' -");
  for (int part = 1; part <= 4; ++part) {
    EXPECT_NE(text.find("- Part " + std::to_string(part)), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace quorrel
