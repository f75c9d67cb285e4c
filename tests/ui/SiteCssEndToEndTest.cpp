// "Validate HTML against CSS" and "CSS used" on the real program, each started
// from its menu item on a small site: the report in a new document, the table
// handed to the desktop's browser, and the folder run over on every way out.
#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "shell/CssClassList.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "support/ReportWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "validate/SiteCss.h"
#include "validate/ValUnit.h"

namespace quorrel {
namespace {

using test::Dialogs;

std::string Page(const std::string& body) {
  return "<!DOCTYPE html>\n<html>\n<head>\n<title>Page</title>\n"
         "<link rel=stylesheet href=\"style.css\">\n</head>\n<body>\n" +
         body + "\n</body>\n</html>\n";
}

class SiteCssEndToEndTest : public test::ReportWindowTest {
 protected:
  SiteCssEndToEndTest() : ReportWindowTest("css/") {}
  void SetUp() override {
    // .spare is used by no page, and class lost has no rule. The R&D folder makes the ampersand in
    // a path show up escaped in the CSS-used table.
    OpenSite({{"index.htm", Page("<div id=main><p class=note>Home</p></div>")},
              {"style.css", ".note {\n#main {\n.spare {\n"},
              {"R&D/notes.htm", Page("<p class=note>R&amp;D</p>\n<p class=lost>")}});
  }
};

TEST_F(SiteCssEndToEndTest, TheReportOpensInANewUnmodifiedDocument) {
  // With the option already on, no offer to switch it on comes before the run.
  ASSERT_TRUE(MainMenu().Checked(SensibleCssOption));
  Dialogs().AnswerPath(site);
  Choose("ValCSS");
  ASSERT_EQ(Dialogs().PathCalls().size(), 1u);
  EXPECT_TRUE(Dialogs().PathCalls()[0].folderChooser);
  EXPECT_EQ(Dialogs().PathCalls()[0].call.title, "Validate files in and below...");
  EXPECT_EQ(Dialogs().PathCalls()[0].call.folder, site);

  // One tab for the page already open and one for the report.
  ASSERT_EQ(form->TabCount(), 2);
  EXPECT_EQ(CurrentFileName.compare(0, 8, "Untitled"), 0) << CurrentFileName;
  EXPECT_FALSE(CurrentEditor->Modified());
  const std::string report = CurrentEditor->GetText();
  // rfind with a start of 0 only matches at the beginning, so this checks that the report starts
  // with the heading.
  EXPECT_EQ(report.rfind("Validating CSS against HTML in and below " + site, 0), 0u) << report;
  EXPECT_NE(report.find("R&D/notes.htm line 9 has class lost but there is no CSS for lost"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Apparently unused elements in CSS file(s):\r\n.spare\r\n"),
            std::string::npos);
  EXPECT_TRUE(report.ends_with("\r\n\r\nEnd of validation.\r\n")) << report;
  EXPECT_NE(form->StatusText(MessagePanel).find("Validated"), std::string::npos);
  // Over: closing the program is not taken for stopping a folder run.
  EXPECT_EQ(BatchState, BatchIdle);
}

// The report goes to the browser, not to a tab, so the tab count stays at 1.
TEST_F(SiteCssEndToEndTest, CssUsedHandsTheBrowserAnEscapedTable) {
  Dialogs().AnswerPath(site);
  Choose("CSSUsed");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], TempFolder() + "Quorrel.htm");
  const std::string page = test::ReadFile(opened[0]);
  EXPECT_NE(page.find("<title>CSS used</title>"), std::string::npos);
  // The files that use a selector are joined by <br>, and the & in R&D is written as &amp;.
  EXPECT_NE(page.find("<tr><td>.note</td><td>index.htm<br>R&amp;D/notes.htm</td></tr>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<tr><td>#main</td><td>index.htm</td></tr>"), std::string::npos);
  // A selector that no page uses still gets a row, with an empty cell.
  EXPECT_NE(page.find("<tr><td>.spare</td><td></td></tr>"), std::string::npos);
  EXPECT_EQ(form->TabCount(), 1);
  EXPECT_EQ(BatchState, BatchIdle);
}

TEST_F(SiteCssEndToEndTest, ACancelledFolderDialogEndsTheRun) {
  Dialogs().CancelPath();
  Choose("ValCSS");
  EXPECT_EQ(form->TabCount(), 1);
  // Calls() being empty means no message box was shown once the folder was refused.
  EXPECT_TRUE(Dialogs().Calls().empty());
  EXPECT_EQ(BatchState, BatchIdle);
  EXPECT_TRUE(opened.empty());
}

TEST_F(SiteCssEndToEndTest, SensibleCssIsOfferedWhenOff) {
  MainMenu().SetChecked(SensibleCssOption, false);
  test::WriteFile(site + "more.css", ".Note {\n");
  Dialogs().AnswerPath(site);
  // Yes switches Sensible CSS on. Ok answers the message about .note and .Note, which differ only
  // in case.
  Dialogs().Answer({mrYes, mrOk});
  Choose("ValCSS");
  ASSERT_GE(Dialogs().Calls().size(), 2u);
  EXPECT_EQ(Dialogs().Calls()[0].text, "Switch \"Sensible CSS\" on?");
  EXPECT_EQ(Dialogs().Calls()[0].helpContext, SensibleCssHelp);
  EXPECT_TRUE(MainMenu().Checked(SensibleCssOption));
  EXPECT_EQ(Dialogs().Calls()[1].text.rfind("The CSS selector .note is also defined as .Note.", 0),
            0u)
      << Dialogs().Calls()[1].text;
}

// The user closes the program while the run shows a message: the run stops at the
// next page and the program may close.
TEST_F(SiteCssEndToEndTest, StoppedByClosingTheProgram) {
  test::WriteFile(site + "a.htm", "<html><head></head></html>");
  Dialogs().AnswerPath(site);
  Dialogs().whileShowing = [](const DialogCall& call) {
    // The stop is asked for while the message shows, as closing the program would do.
    if (call.text.find("condensed") != std::string::npos) BatchState = BatchStopAsked;
  };
  Choose("ValCSS");
  // Cleared so that dialogs in later tests do not set the stop again.
  Dialogs().whileShowing = nullptr;
  EXPECT_EQ(Dialogs().UncentredTexts().back(), "Validation terminated.");
  EXPECT_EQ(BatchState, BatchIdle);
  EXPECT_EQ(form->TabCount(), 1);
}

}  // namespace
}  // namespace quorrel
