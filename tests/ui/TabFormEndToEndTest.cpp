// Web > "Update table" on the real program: the grid form opened on the table at
// the caret, coloured by row kind and class, a cell edited and saved back into the
// page, and Esc on a changed grid asking first.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/CodePage.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "support/ModalForm.h"
#include "support/ReportWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "ui/sitebuild/TabForm.h"

namespace quorrel {
namespace {

const char kPage[] =
    "<html>\n<head>\n<title>Page</title>\n</head>\n<body>\n<p>Before</p>\n"
    "<table>\n<tr><th>Name</th><th>Kind</th></tr>\n"
    "<tr><td>Reel</td><td Class=C_Music>Dance</td></tr>\n</table>\n</body>\n</html>\n";

class TabFormEndToEndTest : public test::ReportWindowTest {
 protected:
  TabFormEndToEndTest() : ReportWindowTest("tables/") {}
  void SetUp() override { InstallTabForm(); }
  void TearDown() override {
    SetTableForm(nullptr);
    ReportWindowTest::TearDown();
  }
  // Acts on the form once it shows.
  void WhenShown(std::function<void(TTabForm&)> step) {
    test::WhenModal<TTabForm>([this, step](TTabForm& shown) {
      caption = QStringToAnsi(shown.windowTitle());
      step(shown);
    });
  }
  static std::string Text(TTabForm& form, int row, int column) {
    return QStringToAnsi(form.Grid->item(row, column)->text());
  }
  std::string caption;
};

TEST_F(TabFormEndToEndTest, TheGridOfTheTableAtTheCaret) {
  OpenSite({{"page.htm", kPage}});
  QColor header, data, music;
  std::vector<std::string> cells;
  WhenShown([&](TTabForm& form) {
    cells = {Text(form, 1, 1), Text(form, 1, 2), Text(form, 2, 1), Text(form, 2, 3)};
    header = form.Grid->item(1, 2)->background().color();
    data = form.Grid->item(2, 2)->background().color();
    music = form.Grid->item(2, 3)->background().color();
    EXPECT_TRUE(form.Grid->item(1, 2)->font().bold());
    EXPECT_FALSE(form.Grid->item(0, 2)->flags() & Qt::ItemIsEditable);
    form.ExitBtn->click();
  });
  Choose("UpdateTable");
  EXPECT_EQ(caption, "Updating table in " + site + "page.htm");
  EXPECT_EQ(cells, (std::vector<std::string>{"H", "Name", "D", "Dance"}));
  EXPECT_EQ(header, QColor(0xFF, 0xFF, 0x00));
  EXPECT_EQ(data, QColor(0xFF, 0xFF, 0xCE));
  EXPECT_EQ(music, QColor(0xFF, 0xFF, 0xAE));
  EXPECT_TRUE(test::Dialogs().Calls().empty());
  EXPECT_FALSE(CurrentEditor->Modified());
}

TEST_F(TabFormEndToEndTest, EscOnAChangedGridAsksFirst) {
  OpenSite({{"page.htm", kPage}});
  bool stayedOpen = false;
  test::Dialogs().Answer({mrCancel, mrNo});
  WhenShown([&](TTabForm& form) {
    form.Grid->item(2, 2)->setText("Jig");
    form.ExitBtn->click();  // Cancel: the form stays
    stayedOpen = form.isVisible();
    form.ExitBtn->click();  // No: closed, nothing written
  });
  Choose("UpdateTable");
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(test::Dialogs().UncentredTexts(),
            (std::vector<std::string>{"Save modified grid?", "Save modified grid?"}));
  GetEditorText();
  EXPECT_EQ(CurrentText, kPage);
}

// A real page of Debian's documentation: a cell edited and saved, the page then
// passing tidy.
TEST_F(TabFormEndToEndTest, ACellOfARealPageSavedBackIntoThePage) {
  const std::string source = "/usr/share/doc/libvorbis-dev/html/libvorbis/overview.html";
  OpenSite({{"overview.htm", test::ReadFile(source)}});
  MainMenu().SetChecked("ValSave", false);
  std::string before;
  WhenShown([&](TTabForm& form) {
    before = Text(form, 1, 2);
    form.Grid->setCurrentCell(1, 2);
    form.Grid->item(1, 2)->setText("Grid-edited heading");
    form.SaveBtn->click();
  });
  Choose("UpdateTable");
  MainMenu().SetChecked("ValSave", true);
  ASSERT_EQ(test::Dialogs().Calls().size(), 1u);  // the message about validation switched off
  EXPECT_NE(test::Dialogs().Calls()[0].text.find("Validate on Save"), std::string::npos);
  GetEditorText();
  EXPECT_NE(CurrentText.find("<TD>Grid-edited heading</TD>"), std::string::npos);
  // The page's footer table holds the same text; the edited table no longer does.
  EXPECT_GT(CurrentText.find(before), CurrentText.find("Grid-edited heading")) << before;
  EXPECT_TRUE(CurrentEditor->Modified());
  test::WriteFile(site + "saved.htm", CurrentText);
  // tidy's status 2 means errors; 1 only warnings.
  const int status = std::system(("tidy -q -e " + site + "saved.htm 2>/dev/null").c_str());
  EXPECT_NE(WEXITSTATUS(status), 2);
}

// With Validate on Save ticked: a cell edited and two cells swapped in the grid of
// a real page, saved: the page is validated, holds the new table and passes tidy,
// and the form stays open on the grid read again, the same cell selected.
TEST_F(TabFormEndToEndTest, SavedValidatedAndReadAgainWithTheSameCell) {
  // The page with the pages it links to, so that its links hold.
  const std::string folder = "/usr/share/doc/libvorbis-dev/html/vorbisfile/";
  std::vector<std::pair<std::string, std::string>> files = {
      {"fileinfo.html", test::ReadFile(folder + "fileinfo.html")}};
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != "fileinfo.html") files.push_back({name, test::ReadFile(entry.path().string())});
  }
  // Its two links into the library's pages, which lie above this one-folder site,
  // point beside it, where the pages are copied.
  for (const std::string name : {"vorbis_info.html", "vorbis_comment.html"}) {
    const std::string link = "../libvorbis/" + name;
    for (size_t at = files[0].second.find(link); at != std::string::npos;
         at = files[0].second.find(link, at)) {
      files[0].second.replace(at, link.size(), name);
    }
    files.push_back({name, test::ReadFile(folder + "../libvorbis/" + name)});
  }
  OpenSite(files);
  ASSERT_TRUE(MainMenu().Checked("ValSave"));
  test::Dialogs().Answer(mrYes);  // the page's blank lines kept
  // The caret in the page's function table.
  CurrentEditor->Select(EditorPosOf(files[0].second.find("ov_bitrate</a>")), 0);
  std::string first, second;
  bool stayed = false;
  int row = -1, column = -1;
  std::string selected;
  WhenShown([&](TTabForm& form) {
    first = Text(form, 2, 2);
    second = Text(form, 2, 3);
    form.Grid->item(1, 2)->setText("Grid heading");
    form.SwapBtn->click();
    Q_EMIT form.Grid->cellClicked(2, 2);
    Q_EMIT form.Grid->cellClicked(2, 3);
    form.Grid->setCurrentCell(2, 3);
    form.SaveBtn->click();
    stayed = form.isVisible();
    row = form.Grid->currentRow();
    column = form.Grid->currentColumn();
    if (form.Grid->rowCount() > 2) selected = Text(form, 2, 3);
    EXPECT_FALSE(form.GridModified());
    form.ExitBtn->click();
  });
  Choose("UpdateTable");
  ASSERT_EQ(test::Dialogs().Calls().size(), 1u) << test::Dialogs().Calls().back().text;
  EXPECT_TRUE(stayed);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 3);
  EXPECT_EQ(selected, first);  // the swapped cell, read back from the page
  GetEditorText();
  const size_t heading = CurrentText.find("Grid heading");
  ASSERT_NE(heading, std::string::npos);
  // The swapped cells in their new order after the heading.
  const size_t a = CurrentText.find(second.substr(0, 20), heading);
  const size_t b = CurrentText.find(first.substr(0, 20), heading);
  EXPECT_LT(a, b) << first << " / " << second;
  test::WriteFile(site + "saved.htm", CurrentText);
  const int status = std::system(("tidy -q -e " + site + "saved.htm 2>/dev/null").c_str());
  EXPECT_NE(WEXITSTATUS(status), 2);
}

// Text > Table with the caret inside a table opens the grid of that table.
TEST_F(TabFormEndToEndTest, TableInsideATableOpensTheGrid) {
  OpenSite({{"page.htm", kPage}});
  const std::string page = kPage;
  CurrentEditor->Select(EditorPosOf(page.find("Reel")), 0);
  std::string cell;
  WhenShown([&](TTabForm& form) {
    cell = Text(form, 2, 2);
    form.ExitBtn->click();
  });
  Choose("InsTable");
  EXPECT_EQ(caption, "Updating table in " + site + "page.htm");
  EXPECT_EQ(cell, "Reel");
}

// A grid whose markup the validator refuses: the page keeps the table as the grid
// wrote it, the message asks for the table to be corrected, and the grid stays open
// with its changes, so that a corrected grid saves over the same table.
TEST_F(TabFormEndToEndTest, TheValidatorRefusesTheGridsTable) {
  std::string page = kPage;
  page.replace(page.find("<p>Before</p>"), 13, "<h1>Page</h1>");
  OpenSite({{"page.htm", page}});
  ASSERT_TRUE(MainMenu().Checked("ValSave"));
  bool stayed = false, modified = false;
  std::string afterRefusal;
  std::vector<std::string> refusal;
  WhenShown([&](TTabForm& form) {
    form.Grid->item(2, 2)->setText("</Span>Reel");
    form.SaveBtn->click();
    stayed = form.isVisible();
    modified = form.GridModified();
    GetEditorText();
    afterRefusal = CurrentText;
    refusal = test::Dialogs().UncentredTexts();
    test::Dialogs().Clear();
    form.Grid->item(2, 2)->setText("Strathspey");
    form.SaveBtn->click();
    form.ExitBtn->click();
  });
  Choose("UpdateTable");
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(modified);
  EXPECT_NE(afterRefusal.find("<TD></Span>Reel</TD>\n<TD Class=C_Music>Dance</TD>"),
            std::string::npos)
      << afterRefusal;
  GetEditorText();
  // Saved over the same table, which the validator then laid out in its own way.
  EXPECT_NE(UpperCaseAnsi(CurrentText).find("<TD>STRATHSPEY</TD>"), std::string::npos)
      << CurrentText;
  EXPECT_EQ(CurrentText.find("Reel"), std::string::npos) << CurrentText;
  ASSERT_FALSE(refusal.empty());
  EXPECT_NE(refusal.back().find("Please correct the table source and try again."),
            std::string::npos)
      << refusal.back();
}

}  // namespace
}  // namespace quorrel
