// The Script menu in the real program, on scripts typed into the editor and saved
// by our RTF writer: Compact ticked as the menu opens and switching the layout,
// Line guide filling the "Untitled" tab, Scene cards opened once and rewritten
// after, the lyrics booklet; and the script never changed by a report.
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/ScriptCommands.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/RtfView.h"
#include "shell/Saving.h"
#include "shell/ShellState.h"
#include "support/PlayScripts.h"
#include "support/ShownWindowTest.h"
#include "support/TypeInto.h"

namespace quorrel::test {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A stage musical with acts, songs and soft line breaks, as the tools read it.
const char kTypedMusical[] =
    "Harbour Lights\nA Stage musical\n\nCharacters\nJOHN:\tthe keeper\nMARY:\this daughter\n"
    "SAM:\ta sailor\n\nACT 1\nScene 1: (The deck)\nSYNOPSIS:\tDawn.\nJOHN:\tAhoy (waving).\n"
    "MARY & JOHN:\tMorning.\nSONG:\t\"Light\"\nMARY:\tThe light|is on the sea, the light is on "
    "the sea.\nSAM:\tAnd on the land, the light is on the land for all.\nEnd of song\n"
    "ACT 2\nScene 2: (The quay)\nJOHN:\tGoodbye.\nEND";
// A radio play without songs.
const char kTypedRadio[] =
    "Night Radio\nA Radio play\n\nCharacters\nDOC:\tthe doctor\nNURSE:\tthe nurse\n\n"
    "Scene 1: (Ward)\nDOC:\tWell?\nNURSE:\tAsleep.\n\tStill.\nEND";

class ScriptMenuEndToEndTest : public ShownWindowTest {
 protected:
  ScriptMenuEndToEndTest() : ShownWindowTest("script-menu/") {}
  void SetUp() override {
    ShownWindowTest::SetUp();
    ResetScriptCommands();
    SetScriptStatusWait([this](int ms) { waits.push_back(ms); });
    SetShellOpener([this](const std::string& target) {
      launched.push_back(target);
      return true;
    });
  }
  void TearDown() override {
    SetShellOpener(nullptr);
    SetScriptStatusWait(nullptr);
    ShownWindowTest::TearDown();
  }
  TTextControl* Shown() const { return Control(); }

  // Types a script into a new .SCR document line by line ("\n" Return, "|" a soft
  // line break, "\t" Tab) and saves it; its file's bytes.
  std::string TypeAndSave(const std::string& name, const std::string& script) {
    OpenFile(name, Compact("x"));
    CurrentEditor->Select(0, CurrentEditor->TextLength());
    for (const char c : script) {
      if (c == '\n') {
        PressKey(Editor(), Qt::Key_Return);
      } else if (c == '|') {
        PressKey(Editor(), Qt::Key_Return, Qt::ShiftModifier);
      } else if (c == '\t') {
        PressKey(Editor(), Qt::Key_Tab, Qt::NoModifier, "\t");
      } else {
        TypeText(Editor(), QString(QChar(c)));
      }
    }
    SaveClick("Save");
    return Slurp(CurrentFileName);
  }

  // The Script menu opening, as a click on it opens it.
  void OpenScriptMenu() {
    QMenu* menu = form->Menu("ScriptMenu");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->menuAction()->isVisible());
    Q_EMIT menu->aboutToShow();
  }
  // Runs a Script menu item as the user does: the menu opened, the item chosen.
  void Choose(const char* item) {
    OpenScriptMenu();
    QAction* action = form->Action(item);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
    QApplication::processEvents();
  }

  std::vector<std::string> launched;
  std::vector<int> waits;
};

TEST_F(ScriptMenuEndToEndTest, ReportsLeaveTheTypedScriptAsItWas) {
  const std::string saved = TypeAndSave("Harbour.SCR", kTypedMusical);
  const std::string path = CurrentFileName;
  ASSERT_TRUE(IsScript);
  TMyRich* script = CurrentEditor;
  const std::string text = script->GetText();
  ASSERT_NE(text.find("The light\x0Bis on the sea"), std::string::npos) << text;
  ASSERT_NE(text.find("JOHN:\tthe keeper"), std::string::npos) << text;

  const std::string page = TempFolder() + ScriptReportPage;
  std::filesystem::remove(page);
  Choose("SceneCards");
  ASSERT_EQ(launched, std::vector<std::string>{page});
  EXPECT_EQ(waits, std::vector<int>{RunningBrowserMs});
  EXPECT_NE(Slurp(page).find("Harbour Lights: Scene cards"), std::string::npos);
  std::filesystem::remove(page);
  Choose("SceneCards");
  EXPECT_EQ(launched.size(), 1u);  // the open page refreshes itself
  EXPECT_NE(Slurp(page).find("1: The deck"), std::string::npos);

  Choose("WhoWhere");
  EXPECT_NE(Slurp(page).find("<TH>Songs / Music</TH>"), std::string::npos);

  Choose("Lyrics");
  ASSERT_EQ(launched.size(), 2u);
  EXPECT_NE(Slurp(page).find("<TD>The light<Br>is on the sea, the light"), std::string::npos);

  Choose("LineGuide");
  EXPECT_EQ(CurrentFileName.rfind("Untitled", 0), 0u) << CurrentFileName;
  EXPECT_EQ(CurrentEditor->GetText(),
            "Character|Spoken lines|Sung lines\r\nMARY|1|2\r\nJOHN|3|0\r\nSAM|0|1\r\n");

  EXPECT_EQ(Slurp(path), saved);
  EXPECT_EQ(script->GetText(), text);
  EXPECT_FALSE(script->Modified());
}

TEST_F(ScriptMenuEndToEndTest, LineGuideOfARadioPlay) {
  TypeAndSave("Radio.SCR", kTypedRadio);
  Choose("LineGuide");
  EXPECT_EQ(CurrentEditor->GetText(), "Character|Lines\r\nNURSE|2\r\nDOC|1\r\n");
  // A second guide reuses the tab.
  const std::string untitled = CurrentFileName;
  form->PC()->setCurrentIndex(0);
  QApplication::processEvents();
  Choose("LineGuide");
  EXPECT_EQ(CurrentFileName, untitled);
}

TEST_F(ScriptMenuEndToEndTest, CompactIsTickedForACompactScriptAndSwitchesTheLayout) {
  OpenFile("Harbour.SCR", Compact(kMusical));
  OpenScriptMenu();
  EXPECT_TRUE(MainMenu().Checked("Compact"));
  Choose("Compact");
  EXPECT_FALSE(IsCompactScriptSource(CurrentEditor->GetRtfSource()));
  EXPECT_FALSE(MainMenu().Checked("Compact"));
  EXPECT_NE(Shown()->Document()->toPlainText().indexOf("Scene 1:  The deck at dawn"), -1);

  // From the codes view too: the view goes back to formatted first.
  FlipRtfView(*CurrentEditor);
  Choose("Compact");
  EXPECT_FALSE(CurrentEditor->PlainText());
  EXPECT_EQ(CurrentEditor->GetRtfSource(), Compact(kMusical));
  EXPECT_TRUE(MainMenu().Checked("Compact"));
}

}  // namespace
}  // namespace quorrel::test
