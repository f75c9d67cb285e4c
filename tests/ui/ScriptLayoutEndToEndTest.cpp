// A compact play script in the real program: converted to its full layout and
// back by the Compact validation, its block indents and spacing read back from the
// editor's document, the layouts' RTF in the raw view; and Section count measuring
// a compact script's pages in its full layout without touching the document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <fstream>

#include "commands/OpenDocs.h"
#include "commands/ValidateCurrentFile.h"
#include "platform/Abort.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/RtfView.h"
#include "shell/ShellState.h"
#include "support/PlayScripts.h"
#include "support/ShownWindowTest.h"
#include "validate/ValidateRtf.h"

namespace quorrel::test {
namespace {

class ScriptLayoutEndToEndTest : public ShownWindowTest {
 protected:
  ScriptLayoutEndToEndTest() : ShownWindowTest("script-layouts/") {}
  TTextControl* Shown() const { return Control(); }
  QTextBlock Block(const QString& text) const {
    for (QTextBlock b = Shown()->Document()->begin(); b.isValid(); b = b.next()) {
      if (b.text() == text) return b;
    }
    return {};
  }
  // Opens another document as the Open command does.
  void Open(const std::string& name, const std::string& bytes) {
    std::ofstream(site + name, std::ios::binary) << bytes;
    OpenThis(site + name);
    ASSERT_EQ(CurrentFileName, site + name);
  }
  // The last lines of the Section count report.
  std::string PagesLines() {
    MainMenu().Click("SectCount");
    const std::string report = CurrentEditor->GetText();
    const size_t lines = report.find("Lines (from");
    return lines == std::string::npos ? report : report.substr(lines);
  }
};

TEST_F(ScriptLayoutEndToEndTest, CompactTurnsTheScriptFullAndBack) {
  OpenFile("Harbour.SCR", Compact(kMusical));
  ASSERT_TRUE(IsScript);
  ValidateCurrentFile(CompactSender);
  // The full layout as the editor shows it.
  const QTextBlock heading = Block("Scene 1:  The deck at dawn");
  ASSERT_TRUE(heading.isValid()) << Shown()->Document()->toPlainText().toStdString();
  EXPECT_DOUBLE_EQ(heading.blockFormat().leftMargin(), 3600 / 15.0);
  EXPECT_DOUBLE_EQ(heading.blockFormat().topMargin(), 240 / 15.0);
  EXPECT_TRUE(heading.begin().fragment().charFormat().fontItalic());
  const QTextBlock speech = Block("MARY:\tOnly me, father.");
  ASSERT_TRUE(speech.isValid());
  EXPECT_DOUBLE_EQ(speech.blockFormat().leftMargin(), 2880 / 15.0);
  EXPECT_DOUBLE_EQ(speech.blockFormat().textIndent(), -2880 / 15.0);
  const QTextBlock act = Block("ACT 2");
  ASSERT_TRUE(act.isValid());
  EXPECT_EQ(act.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_TRUE(CurrentEditor->Modified());

  // The raw view shows the layout's RTF as written.
  const std::string full = CurrentEditor->GetRtfSource();
  FlipRtfView(*CurrentEditor);
  const std::string raw = CurrentEditor->GetText();
  for (const char* fragment :
       {"\\par "
        "\\pard\\keep\\keepn\\tx0\\hyphpar0\\li3600\\ri-331\\sl360\\sb240\\sa240\\caps0\\b\\i",
        "\\par \\pard\\plain\\tx0\\hyphpar0\\fi-2880\\li2880\\ri-331\\sl360\\sb240\\sa240",
        "\\qc\\i0\\fs32 ACT 1\\fs24", "\\caps0\\b\\i (waving his cap)\\i0\\b0 "}) {
    EXPECT_NE(raw.find(fragment), std::string::npos) << fragment;
  }
  FlipRtfView(*CurrentEditor);
  EXPECT_EQ(CurrentEditor->GetRtfSource(), full);

  // A second Compact gives the compact form back.
  ValidateCurrentFile(CompactSender);
  EXPECT_EQ(CurrentEditor->GetRtfSource(), Compact(kMusical));
}

TEST_F(ScriptLayoutEndToEndTest, AStopLeavesTheEditorAsItWas) {
  const std::string script =
      Compact("A Stage play\r\nCharacters\r\nA:\tone\r\n\r\nScene:  Deck\r\nA:\tHi\tho.\r\nEND");
  OpenFile("Tabs.SCR", script);
  EXPECT_THROW(ValidateCurrentFile(CompactSender), EAbort);
  EXPECT_EQ(CurrentEditor->GetRtfSource(), script);
  EXPECT_FALSE(CurrentEditor->Modified());
}

// Pages are counted as the script prints, whichever layout the user sees it in.
TEST_F(ScriptLayoutEndToEndTest, SectionCountMeasuresACompactScriptInItsFullLayout) {
  OpenFile("Start.txt", "x");
  int n = 0;
  for (const char* script : {kMusical, kTelevision}) {
    SCOPED_TRACE(script);
    const std::string compact = Compact(script);
    ++n;
    Open("Compact" + std::to_string(n) + ".SCR", compact);
    TMyRich* document = CurrentEditor;
    document->Select(30, 0);
    const std::string fromCompact = PagesLines();

    Open("Full" + std::to_string(n) + ".SCR", ChangeScriptLayout(compact, true).rtf);
    const std::string fromFull = PagesLines();
    EXPECT_EQ(fromCompact, fromFull);
    EXPECT_EQ(fromCompact.find("Lines (from"), 0u) << fromCompact;

    EXPECT_EQ(document->GetRtfSource(), compact);
    EXPECT_EQ(document->SelStart(), 30u);
    EXPECT_FALSE(document->Modified());
  }
}

}  // namespace
}  // namespace quorrel::test
