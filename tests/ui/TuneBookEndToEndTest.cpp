// The tune-book commands in the real window, each from its menu item: Analyse,
// Add rhythm, List Rhythms, Filter tunes, Copy link and Check All; and the program
// started as a real process with "/T" finding a tune in a folder.
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "music/AbcOptions.h"
#include "music/AbcWorkFiles.h"
#include "music/MyPlayer.h"
#include "music/TunePrep.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "support/Installed.h"
#include "support/MusicWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "ui/music/FiltForm.h"
#include "ui/shell/WebForm.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

// Three CRLF tunes whose headers the tests below count on: meters 6/8, C| and 7/8, all with L:1/8,
// so Analyse finds M:6/8 once and L:1/8 three times, Add rhythm knows only the first two meters,
// and the filter keeps tunes 1 and 3 but drops "Cut Reel".
const char kBook[] =
    "X:1\r\nT:First Jig\r\nC:Trad\r\nM:6/8\r\nL:1/8\r\nK:G\r\nGAB dBG|\r\n\r\n"
    "X:2\r\nT:Cut Reel\r\nM:C|\r\nL:1/8\r\nK:D\r\nDEFG ABcd|\r\n\r\n"
    "X:3\r\nT:Odd One\r\nM:7/8\r\nL:1/8\r\nK:A\r\nABcdefg|\r\n";

class TuneBookEndToEndTest : public test::MusicWindowTest {
 protected:
  TuneBookEndToEndTest() : MusicWindowTest("tunebook/") {}
  void OpenBook() { OpenQuietly("book.abc", kBook); }
};

TEST_F(TuneBookEndToEndTest, AnalyseWritesTheReportAndOpensIt) {
  OpenBook();
  Trigger("Analyse");
  // The report goes to AnalysisFile() and is handed to the opener exactly once, with nothing else
  // opened.
  ASSERT_EQ(opened, std::vector<std::string>{AnalysisFile()});
  std::string report;
  ASSERT_TRUE(ReadFileBytes(AnalysisFile(), report));
  // Each report row pairs a header value with the number of tunes that carry it, as an HTML table
  // row.
  EXPECT_NE(report.find("<TR><TD>M:6/8</TD><TD>1</TD></TR>"), std::string::npos);
  EXPECT_NE(report.find("<TR><TD>L:1/8</TD><TD>3</TD></TR>"), std::string::npos);
}

TEST_F(TuneBookEndToEndTest, AddRhythmMarksTheTunesItKnowsAndSaysWhichItDoesNot) {
  OpenBook();
  Trigger("AddRhythm");
  // Only the 7/8 tune produces a message; the known meters get an R: line inserted straight after
  // their M: line.
  EXPECT_EQ(Dialogs().UncentredTexts(), std::vector<std::string>{"Unknown time signature 7/8"});
  EXPECT_NE(CurrentText.find("M:6/8\r\nR:Jig\r\n"), std::string::npos);
  EXPECT_NE(CurrentText.find("M:C|\r\nR:Reel\r\n"), std::string::npos);
  // The unknown tune stays as it was, its M: line still followed directly by L:.
  EXPECT_NE(CurrentText.find("M:7/8\r\nL:1/8"), std::string::npos);
  EXPECT_TRUE(CurrentEditor->Modified());
}

TEST_F(TuneBookEndToEndTest, ListRhythmsReportsTheTunesOfTheRhythmChosen) {
  OpenQuietly("rhythms.abc",
              "X:1\r\nT:A\r\nR:Jig\r\nK:G\r\nabc|\r\nX:2\r\nT:B\r\nR:Jig\r\nK:G\r\nabc|\r\n"
              "X:3\r\nT:C\r\nK:G\r\nabc|\r\n");
  // The scripted answer must match a list entry exactly, including the three spaces and the tune
  // count.
  Dialogs().AnswerPick("Jig   (2 tunes)");
  Trigger("ListRhythms");
  ASSERT_EQ(Dialogs().PickCalls().size(), 1u);
  EXPECT_EQ(Dialogs().PickCalls()[0].caption, "Pop-up at 500, 80");
  // Tunes without an R: header are grouped under "[None]", and a count of one reads "tune", not
  // "tunes".
  EXPECT_EQ(Dialogs().PickCalls()[0].entries,
            (std::vector<std::string>{"Jig   (2 tunes)", "[None]   (1 tune)"}));
  EXPECT_EQ(CurrentFileName, ToolTextFile());
  // rfind with a start of 0 tests that the tool text begins with this heading.
  EXPECT_EQ(CurrentText.rfind("Dances with Rhythm: Jig\r\n", 0), 0u);
  EXPECT_NE(CurrentText.find("\r\nA      "), std::string::npos);
}

TEST_F(TuneBookEndToEndTest, FilterTunesShowsTheTunesThatPass) {
  OpenBook();
  InstallFiltForm();
  // A zero-delay single shot runs only once the event loop turns, which happens inside the modal
  // filter form that Trigger opens; the lambda fills the memo and presses Go so that Trigger can
  // return.
  QTimer::singleShot(0, [] {
    auto* filter = dynamic_cast<TFiltForm*>(QApplication::activeModalWidget());
    ASSERT_NE(filter, nullptr);
    filter->FiltMemo->setPlainText("L:1/8\nNot reel\n");
    filter->findChild<QPushButton*>("GoBtn")->click();
  });
  Trigger("FilterTunes");
  EXPECT_EQ(CurrentFileName, ToolTextFile());
  EXPECT_NE(CurrentText.find("T:First Jig"), std::string::npos);
  EXPECT_NE(CurrentText.find("T:Odd One"), std::string::npos);
  EXPECT_EQ(CurrentText.find("T:Cut Reel"), std::string::npos);
}

TEST_F(TuneBookEndToEndTest, CopyLinkPutsTheTuneAddressOnTheClipboard) {
  OpenBook();
  // EditorPosOf turns the string offset into an editor position, so the caret lands on the second
  // tune's title line.
  CurrentEditor->Select(EditorPosOf(CurrentText.find("T:Cut Reel")), 0);
  Trigger("CopyLink");
  // The title's space becomes an underscore, and the book is named without its extension.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "https://www.quorrel.net/music/abc.aspx?T=Cut_Reel&F=book");
  EXPECT_NE(form->StatusText(MessagePanel).find("Link copied to clipboard"), std::string::npos);
}

TEST_F(TuneBookEndToEndTest, CheckAllSetsEveryTuneAndEndsItsRunHoweverItEnds) {
  OpenBook();
  // Answering No to the question about the current tune makes the run start at the first tune.
  Dialogs().Answer(mrNo);  // not from the current tune
  Trigger("CheckAll");
  // One PDF is opened per tune, three in all, and the run flag is cleared once the last tune is
  // done.
  EXPECT_EQ(opened, (std::vector<std::string>(3, AbcPdfFile())));
  EXPECT_FALSE(CheckAllRun);
  EXPECT_FALSE(Player.IsOpen) << "nothing plays while all are checked";

  // A tune that stops its command without a word ends the run with it.
  SetAbcOption("NoChords", true);
  // The first No again declines the start at the current tune; the Yes answers the no-chords
  // question and stops that tune's command.
  Dialogs().Answer({mrNo, mrYes});  // "Show ABC without chords and stop?"
  Trigger("CheckAll");
  // The option is put back so that it does not carry over to later checks.
  SetAbcOption("NoChords", false);
  EXPECT_FALSE(CheckAllRun);
}

// The program as another program starts it: "/T", the folder, "|" and a title.
class TuneSearchProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::TestHome() + "tune-search/";
    fs::remove_all(root);
    tunes = root + "tunes/";
    fs::create_directories(tunes + "deeper");
    fs::create_directories(root + "home/Documents");
    fs::create_directories(root + "runtime");
    chmod((root + "runtime").c_str(), 0700);
    fs::create_directories(root + "bin");
    // The desktop's opener, which notes what it is handed.
    const std::string opener = root + "bin/xdg-open";
    // The script appends its first argument to the "opened" file, one line per call, so Run can
    // count the calls.
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << root << "opened'\n";
    chmod(opener.c_str(), 0755);
    // No internal player: a played tune goes to the desktop's opener too.
    std::ofstream(root + "home/Documents/Quorrel.Ini") << "[System]\r\nIntPlayer=0\r\n";
    // LF-only tunes, as Debian ships them.
    for (const char* name : {"coleraine.abc", "boys.abc"}) {
      fs::copy_file("/usr/share/doc/abcmidi/examples/" + std::string(name), tunes + name);
    }
  }

  // Runs the program until the opener has been handed wanted things, or a while
  // has passed; returns what it was handed.
  std::vector<std::string> Run(const std::string& parameter, size_t wanted) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(root + "home"));
    env.insert("XDG_DOCUMENTS_DIR", QString::fromStdString(root + "home/Documents"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(root + "home/.config"));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(root + "runtime"));
    env.insert("PATH", QString::fromStdString(root + "bin:") + env.value("PATH"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    // The program binary is looked for beside the running test executable, found through
    // /proc/self/exe.
    child.start(QString::fromStdString(
                    (fs::read_symlink("/proc/self/exe").parent_path() / "quorrel").string()),
                {QString::fromStdString(parameter)});
    EXPECT_TRUE(child.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    std::vector<std::string> handed;
    // Polls every 100 ms for up to 60 seconds, rereading the whole "opened" file each time, which
    // is why the list is cleared first, until enough lines appear or the child exits.
    while (clock.elapsed() < 60000 && child.state() == QProcess::Running) {
      handed.clear();
      std::ifstream in(root + "opened");
      for (std::string line; std::getline(in, line);) handed.push_back(line);
      if (handed.size() >= wanted) break;
      child.waitForFinished(100);
    }
    // The child is killed whether or not it has finished, then reaped.
    child.kill();
    child.waitForFinished();
    return handed;
  }

  std::string root;
  std::string tunes;
};

TEST_F(TuneSearchProcessTest, TheTitleFoundInALineFeedFileIsShownAndWithTheDotPlayed) {
  ASSERT_TRUE(test::Installed("/usr/share/doc/abcmidi/examples/coleraine.abc", "abcmidi"));
  // A plain title produces one call, the PDF of the tune.
  const std::vector<std::string> shown = Run("/T " + tunes + "| Coleraine", 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].ends_with("/ABC.PDF")) << shown[0];

  // The log is removed so that the second run's count starts from zero.
  fs::remove(root + "opened");
  // The middle dot, as the system hands it over: UTF-8.
  const std::vector<std::string> played = Run("/T " + tunes + "| Coleraine\xC2\xB7", 2);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_TRUE(played[0].ends_with("/ABC.PDF")) << played[0];
  // With IntPlayer=0, playing hands the MIDI file to the opener after the PDF.
  EXPECT_TRUE(played[1].ends_with("/Quorrel.Mid")) << played[1];
}

}  // namespace
}  // namespace quorrel
