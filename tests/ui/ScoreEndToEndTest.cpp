// The score commands in the real window: F2 sets the tune at the caret with the
// real abcm2ps and Ghostscript and hands the PDF to the desktop (a recorder here),
// File > Print of a tune reaches the same score, "Edit codes" opens the format
// codes, the image commands make files Qt reads back, and the player bar's "ABC"
// button turns a MIDI document into ABC.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QToolButton>
#include <filesystem>
#include <string>
#include <vector>

#include "music/AbcWorkFiles.h"
#include "music/MyPlayer.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "shell/DBoxUnit.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/MusicWindowTest.h"
#include "support/ProgramOutput.h"
#include "support/ScriptedDialogs.h"
#include "ui/music/PlayerBarForm.h"
#include "ui/shell/WebForm.h"

namespace quorrel {
namespace {

using test::Dialogs;

const char kTune[] = "X:1\r\nT:Window Tune\r\nM:4/4\r\nL:1/8\r\nK:G\r\nGABc dedB|dedB dedB|\r\n";

class ScoreEndToEndTest : public test::MusicWindowTest {
 protected:
  ScoreEndToEndTest() : MusicWindowTest("score/") {}
  void SetUp() override {
    MusicWindowTest::SetUp();
    DeleteWorkFile(AbcPdfFile());
  }
  void Press(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(Editor(), &press);
    QApplication::sendEvent(Editor(), &release);
    QApplication::processEvents();
  }
};

TEST_F(ScoreEndToEndTest, F2ShowsTheScoreAndPrintOfThisTuneMakesTheSame) {
  OpenQuietly("window.abc", kTune);
  EXPECT_EQ(form->Action("ShowScore")->shortcut(), QKeySequence(Qt::Key_F2));
  Press(Qt::Key_F2);
  ASSERT_EQ(opened, std::vector<std::string>{AbcPdfFile()});
  EXPECT_TRUE(FileExists(AbcPdfFile()));
  EXPECT_TRUE(Dialogs().Texts().empty());

  DeleteWorkFile(AbcPdfFile());
  opened.clear();
  Dialogs().Answer(mrYes);  // "&This tune"
  Trigger("Print");
  EXPECT_EQ(Dialogs().Last().text, "What do you want to print?");
  EXPECT_EQ(opened, std::vector<std::string>{AbcPdfFile()});
  EXPECT_TRUE(FileExists(AbcPdfFile()));
}

TEST_F(ScoreEndToEndTest, EditCodesOpensTheCodesWrittenFirstWhenMissing) {
  OpenQuietly("codes.abc", kTune);
  DeleteWorkFile(AbcCodesFile());
  Trigger("EditCodes");
  EXPECT_EQ(CurrentFileName, AbcCodesFile());
  EXPECT_EQ(CurrentText.rfind("%%rightmargin 1cm\r\n%%leftmargin 1cm\r\n", 0), 0u);
  EXPECT_NE(CurrentText.find("%%scale 0.75\r\n"), std::string::npos);
}

TEST_F(ScoreEndToEndTest, ImagesOfTheTuneReadBack) {
  OpenQuietly("image.abc", kTune);
  struct Case {
    const char* item;
    const char* name;
    const char* format;
  } cases[] = {{"CreateBMP", "tune.bmp", "bmp"}, {"CreateJPG", "tune.jpg", "jpeg"}};
  for (const Case& c : cases) {
    Dialogs().Answer(mrYes);  // this tune
    Dialogs().AnswerPath(site + c.name);
    Trigger(c.item);
    QImageReader reader(QString::fromStdString(NativePath(site + c.name)));
    EXPECT_EQ(reader.format().toStdString(), c.format) << c.item;
    const QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << c.item;
    EXPECT_GT(image.width(), 500) << c.item;
  }
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(ScoreEndToEndTest, TheAbcButtonTurnsThePlayedMidiDocumentIntoAbc) {
  // The MIDI file abc2midi makes of a real tune book, opened and played.
  const std::string demo = "/usr/share/doc/abcmidi/examples/demo.abc";
  ASSERT_TRUE(test::Installed(demo, "abcmidi"));
  const std::string made = test::TestHome() + "demo-made.mid";
  test::ProgramOutput("abc2midi '" + demo + "' 1 -o '" + made + "'");
  std::string midi;
  ASSERT_TRUE(ReadFileBytes(made, midi));
  TPlayerBar* bar = InstallPlayerBar(form.get());
  OpenFile("demo.mid", midi);
  QToolButton* abc = bar->Button("ABCBtn");
  ASSERT_TRUE(abc->isVisible());

  // A file midi2abc cannot read leaves the tab on its document.
  const std::string path = site + "demo.mid";
  ASSERT_TRUE(WriteFileBytes(path, "not MIDI at all"));
  abc->click();
  QApplication::processEvents();
  EXPECT_EQ(CurrentFileName, path);
  EXPECT_EQ(Dialogs().UncentredTexts(),
            std::vector<std::string>{"Creation of " + TempFolder() + "demo.abc failed."});

  ASSERT_TRUE(WriteFileBytes(path, midi));
  abc->click();
  QApplication::processEvents();
  EXPECT_EQ(CurrentFileName, TempFolder() + "demo.abc");
  EXPECT_EQ(CurrentExt, ".ABC");
  EXPECT_NE(CurrentText.find("X:"), std::string::npos);
  EXPECT_NE(CurrentText.find("\r\nK:"), std::string::npos);
}

}  // namespace
}  // namespace quorrel
