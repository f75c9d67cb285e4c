// CSV and pictures in the table grid on the real program: Web > "Table from CSV"
// with Debian's release list, the grid's Load CSV and CSV export, and a picture
// inserted into a cell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "shell/Documents.h"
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

// The CSV files are read from the system's distro-info folder, so both must exist where these
// tests run; the Debian one feeds "Table from CSV" and the Ubuntu one feeds Load CSV.
const char kDebian[] = "/usr/share/distro-info/debian.csv";
const char kUbuntu[] = "/usr/share/distro-info/ubuntu.csv";

// A page with no table and two paragraphs, so a table inserted at the start of "<p>After" must
// land between them.
const char kPage[] =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<title>Releases</title>\n</head>\n<body>\n"
    "<h1>Releases</h1>\n<p>Before</p>\n<p>After</p>\n</body>\n</html>\n";

// One table whose three headings are what Load CSV matches CSV columns against; "Price" has no CSV
// column and "Code name" is the heading a code name lands under.
const char kGridPage[] =
    "<html>\n<head>\n<title>Page</title>\n</head>\n<body>\n<h1>Page</h1>\n"
    "<table>\n<tr><th>Code name</th><th>Version</th><th>Price</th></tr>\n"
    "<tr><td>Reel</td><td>1</td><td>2</td></tr>\n</table>\n</body>\n</html>\n";

class TableCsvEndToEndTest : public test::ReportWindowTest {
 protected:
  // Names the fixture's folder, which the tests reach as site.
  TableCsvEndToEndTest() : ReportWindowTest("tablecsv/") {}
  // Only installs the table form; ReportWindowTest::SetUp is not called from here.
  void SetUp() override { InstallTabForm(); }
  void TearDown() override {
    // The table form is unregistered before the base class tears its window down.
    SetTableForm(nullptr);
    ReportWindowTest::TearDown();
  }
  // The step runs while the form is open, so it is set before Choose("UpdateTable") and what it
  // records is checked after Choose returns.
  void WhenShown(std::function<void(TTabForm&)> step) { test::WhenModal<TTabForm>(step); }
  // Fires every pop-up action whose text equals item exactly; with no match nothing happens.
  static void Trigger(TTabForm& form, const char* item) {
    for (QAction* action : form.PopupMenu->actions()) {
      if (action->text() == item) action->trigger();
    }
  }
  // Runs tidy quietly, reporting errors only, and decodes the shell's status with WEXITSTATUS;
  // only exit code 2 counts as a failure, so warnings still pass.
  static bool TidyAccepts(const std::string& path) {
    // tidy's status 2 means errors; 1 only warnings.
    const int status = std::system(("tidy -q -e " + path + " 2>/dev/null").c_str());
    return WEXITSTATUS(status) != 2;
  }
};

TEST_F(TableCsvEndToEndTest, TableFromCsvPutsDebiansReleasesAtTheCaret) {
  OpenSite({{"page.htm", kPage}});
  const std::string page = kPage;
  // An empty selection at the start of "<p>After"; EditorPosOf turns the byte offset in kPage into
  // an editor position.
  CurrentEditor->Select(EditorPosOf(page.find("<p>After")), 0);
  // Scripted answers are taken in order, so this one goes to the single file dialog that Choose
  // opens.
  test::Dialogs().AnswerPath(kDebian);
  Choose("TableFromCsv");
  ASSERT_EQ(test::Dialogs().PathCalls().size(), 1u);
  EXPECT_EQ(test::Dialogs().PathCalls()[0].call.filter, "CSV files|*.CSV;*.csv|All files|*.*");
  GetEditorText();
  // The CSV's first column, "version", becomes the first heading cell of the inserted table.
  const size_t table = CurrentText.find("<Table>\n<TR>\n<TH>version</TH>");
  ASSERT_NE(table, std::string::npos) << CurrentText;
  EXPECT_GT(table, CurrentText.find("<p>Before</p>"));
  EXPECT_LT(table, CurrentText.find("<p>After</p>"));
  EXPECT_NE(CurrentText.find("<TD>Buzz</TD>"), std::string::npos);
  // After the insert the caret is expected back at the position it had before.
  EXPECT_EQ(CurrentEditor->SelStart(), EditorPosOf(page.find("<p>After")));
  // The editor text is written to disk so that tidy can check it as a file.
  test::WriteFile(site + "saved.htm", CurrentText);
  EXPECT_TRUE(TidyAccepts(site + "saved.htm"));

  // Inside that table it refuses and points to Load CSV.
  test::Dialogs().Clear();
  // The caret now sits in "Buzz", inside the inserted table, so the command refuses and asks for
  // no file.
  CurrentEditor->Select(EditorPosOf(CurrentText.find("Buzz")), 0);
  Choose("TableFromCsv");
  EXPECT_EQ(test::Dialogs().UncentredTexts(),
            (std::vector<std::string>{
                "You are positioned in a table.  You don't want \"Table from CSV\".\r\n"
                "Instead click \"Table\" and then \"Load CSV\"."}));
  EXPECT_TRUE(test::Dialogs().PathCalls().empty());
}

TEST_F(TableCsvEndToEndTest, LoadCsvUnderTheGridsHeadings) {
  OpenSite({{"page.htm", kGridPage}});
  // Validate on Save is off only for this run and turned back on once Choose returns; the third
  // message is expected to mention it.
  MainMenu().SetChecked("ValSave", false);
  bool closed = false;
  WhenShown([&](TTabForm& form) {
    // The answers are used in order: No to "Clear existing data?", then the Ubuntu CSV for the
    // file dialog.
    test::Dialogs().Answer(mrNo);  // the existing row stays
    test::Dialogs().AnswerPath(kUbuntu);
    form.LoadCsvBtn->click();
    // Saved without validation: the message says so and the form closes.
    closed = !form.isVisible();
  });
  Choose("UpdateTable");
  MainMenu().SetChecked("ValSave", true);
  EXPECT_TRUE(closed);
  const auto texts = test::Dialogs().UncentredTexts();
  // Three messages: the clear question, the column-match report and the note about saving without
  // validation.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Clear existing data?");
  EXPECT_NE(texts[2].find("Validate on Save"), std::string::npos);
  const std::string& report = texts[1];
  // rfind with position 0 only checks that the report starts with this text: two headings matched
  // by CSV column name, then the series column with no match.
  EXPECT_EQ(report.rfind("Matched: version\rMatched: codename\r\xBB\xBB\xBB\xBB No match for series",
                         0),
            0u)
      << report;
  EXPECT_NE(report.find("Error: No input for Price"), std::string::npos) << report;
  GetEditorText();
  // The row that was there, then a row a release.
  const size_t reel = CurrentText.find("<TD>Reel</TD>");
  // Each release gets its code name and version, and the Price cell gets &nbsp; because it had no
  // input; because the clear was refused, the old Reel row comes first.
  const size_t warty = CurrentText.find("<TD>Warty Warthog</TD>\n<TD>4.10</TD>\n<TD>&nbsp;</TD>");
  EXPECT_NE(warty, std::string::npos) << CurrentText;
  EXPECT_LT(reel, warty);
}

TEST_F(TableCsvEndToEndTest, ExportFromTheSaveButtonsContextMenu) {
  OpenSite({{"page.htm", kGridPage}});
  bool closed = false;
  WhenShown([&](TTabForm& form) {
    // Even with Save-as cancelled, the export is expected to be open in the editor under a name
    // ending in temp.csv.
    test::Dialogs().CancelPath();  // the Save-as dialog on the export
    // Emitting the signal stands in for a right click on the Save button; the form is expected to
    // close afterwards.
    Q_EMIT form.SaveBtn->customContextMenuRequested(QPoint(1, 1));
    closed = !form.isVisible();
  });
  Choose("UpdateTable");
  EXPECT_TRUE(closed);
  ASSERT_EQ(test::Dialogs().PathCalls().size(), 1u);
  EXPECT_TRUE(test::Dialogs().PathCalls()[0].call.save);
  // Every cell is quoted and every line ends in CR LF, the heading row first.
  EXPECT_EQ(CurrentFileName.substr(CurrentFileName.size() - 8), "temp.csv");
  GetEditorText();
  EXPECT_EQ(CurrentText,
            "\"Code name\",\"Version\",\"Price\"\r\n\"Reel\",\"1\",\"2\"\r\n");
}

TEST_F(TableCsvEndToEndTest, InsertImageProposesTheNextNumberAndNeverOverwrites) {
  // Grid0007.jpg is the only image whose name fits the numbered pattern, so the proposal is 7 + 1
  // = Grid0008.jpg; GridOld and Grid0009Bak are expected not to count, or 0010 would be proposed.
  OpenSite({{"page.htm", kGridPage},
            {"images/Grid0007.jpg", "7"},
            {"images/GridOld.jpg", "old"},
            {"images/Grid0009Bak.jpg", "9"},
            {"pictures/new.jpg", "new picture"}});
  MainMenu().SetChecked("ValSave", false);
  std::string cell, second;
  WhenShown([&](TTabForm& form) {
    form.Grid->setCurrentCell(2, 2);
    // With no TableImages setting yet, the folder chooser comes before the file dialog and the
    // name prompt, so three answers are queued for the first insert.
    test::Dialogs().AnswerPath(site + "pictures");  // no folder kept yet: asked first
    test::Dialogs().AnswerPath(site + "pictures/new.jpg");
    test::Dialogs().AnswerText("Grid0008.jpg");
    Trigger(form, "Insert image");
    cell = QStringToAnsi(form.Grid->item(2, 2)->text());
    // Once more under a name that is taken: reported, nothing copied.
    form.Grid->setCurrentCell(2, 3);
    test::Dialogs().AnswerPath(site + "pictures/new.jpg");
    test::Dialogs().AnswerText("Grid0007.jpg");
    Trigger(form, "Insert image");
    second = QStringToAnsi(form.Grid->item(2, 3)->text());
  });
  Choose("UpdateTable");
  const auto& paths = test::Dialogs().PathCalls();
  // Only three path calls in all, because the second insert reuses the folder kept by the first.
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_TRUE(paths[0].folderChooser);
  EXPECT_EQ(paths[0].call.title, "Select folder containing images");
  EXPECT_EQ(paths[1].call.title, "File to be inserted");
  EXPECT_EQ(paths[1].call.filter, "jpg files|*.jpg|All files|*.*");
  ASSERT_EQ(test::Dialogs().Inputs().size(), 2u);
  EXPECT_EQ(test::Dialogs().Inputs()[0].caption, "Quorrel");
  EXPECT_EQ(test::Dialogs().Inputs()[0].value, "Grid0008.jpg");
  EXPECT_EQ(cell, "Grid0008.jpg");
  EXPECT_EQ(test::ReadFile(site + "images/Grid0008.jpg"), "new picture");
  EXPECT_EQ(second, "1");
  EXPECT_EQ(test::ReadFile(site + "images/Grid0007.jpg"), "7");
  EXPECT_NE(test::Dialogs().UncentredTexts()[0].find("Grid0007.jpg already exists."),
            std::string::npos);
  // The chosen folder is stored with a trailing slash.
  EXPECT_EQ(SettingsIni->ReadString("System", "TableImages", ""), site + "pictures/");
}

}  // namespace
}  // namespace quorrel
