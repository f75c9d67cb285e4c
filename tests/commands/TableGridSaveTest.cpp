// The table grid's Save on a page open in the editor: the table's content
// replaced, the page validated under "Validate on Save" or
// the message without it, a refused grid leaving the page alone, and a table made
// from a CSV file put at the selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/OpenDocs.h"
#include "commands/TableGridSave.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shell/CssClassList.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "sitebuild/TableInPage.h"
#include "support/AbortMessage.h"
#include "support/MemoryMainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/SiteFolder.h"
#include "support/TestEnvironment.h"
#include "validate/Validators.h"

namespace quorrel::test {
namespace {

namespace fs = std::filesystem;

// The page holds one table with one row of two cells; kSaved below is the same page after the
// first cell is renamed, with the table rewritten one tag per line and the text around it kept as
// it was.
const char kPage[] =
    "<HTML>\n<Body>\n<p>before</p>\n<Table Class=t><tr><td>one</td><td>two</td></tr>\n"
    "</Table>\n<p>after</p>\n</Body>\n</HTML>\n";

class TableGridSaveTest : public ::testing::Test {
 protected:
  // Each test starts from a fresh folder with its own settings file, and the validator is replaced
  // by a recorder of its sender, so a test can count validations without running one.
  void SetUp() override {
    SetMainWindow(&window);
    site = SiteTestFolder() + "tables/";
    fs::remove_all(site);
    fs::create_directories(site);
    SettingsIni = std::make_unique<TIniFile>(site + "settings.ini");
    SetValidatorStandIn(
        [this](TValidatorKind, const std::string& sender) { validated.push_back(sender); });
    EmptyCellsShown = false;
    std::ofstream(site + "page.htm", std::ios::binary) << kPage;
    OpenInNewTab(site + "page.htm");
    // The checks and Read work on CurrentText, so it is filled from the editor once the page is
    // open.
    GetEditorText();
    Dialogs().Clear();
    validated.clear();  // opening the page validated it
  }
  // ValSave is checked again because some tests switch it off, and the whole test folder is
  // removed.
  void TearDown() override {
    SetValidatorStandIn(nullptr);
    MainMenu().SetChecked("ValSave", true);
    SetMainWindow(nullptr);
    fs::remove_all(SiteTestFolder());
  }
  // The table of the page read into the grid, as the grid editor holds it.
  TTableGrid Read() {
    // FindTableToEdit searches from position 0, and GenGrid then sets end; both bounds stay in the
    // fixture because SaveGridIntoPage is given them after Read.
    bool marked = false;
    start = FindTableToEdit(CurrentText, 0, CurrentFileName, marked);
    return GenGrid(CurrentText, start, end);
  }

  MemoryMainWindow window;
  std::string site;
  std::vector<std::string> validated;
  size_t start = 0, end = 0;
};

const char kSaved[] =
    "<HTML>\n<Body>\n<p>before</p>\n<Table Class=t>\n<TR>\n<TD>uno</TD>\n<TD>two</TD>\n"
    "</TR>\n</Table>\n<p>after</p>\n</Body>\n</HTML>\n";

// In the grid, column 1 holds the row kind ("H" or "D") and the cells start at column 2, so
// Cell(1, 2) is the cell that read "one".
TEST_F(TableGridSaveTest, SavedWithValidation) {
  MainMenu().SetChecked("ValSave", true);
  TTableGrid grid = Read();
  grid.Cell(1, 2).text = "uno";
  EXPECT_TRUE(SaveGridIntoPage(grid, start, end));
  EXPECT_EQ(CurrentText, kSaved);
  // After the save, end points at the closing "</Table" of the rewritten text, not of the old one.
  EXPECT_EQ(CurrentText.compare(end, 7, "</Table"), 0);
  EXPECT_EQ(validated.size(), 1u);
  EXPECT_TRUE(Dialogs().Calls().empty());
}

// With the option off, the page is still replaced, but the save returns false, nothing is
// validated and one message names the switched-off option.
TEST_F(TableGridSaveTest, SavedWithoutValidation) {
  MainMenu().SetChecked("ValSave", false);
  TTableGrid grid = Read();
  grid.Cell(1, 2).text = "uno";
  EXPECT_FALSE(SaveGridIntoPage(grid, start, end));
  EXPECT_EQ(CurrentText, kSaved);
  EXPECT_TRUE(validated.empty());
  ASSERT_EQ(Dialogs().Calls().size(), 1u);
  EXPECT_NE(Dialogs().Calls()[0].text.find("switched off \"Validate on Save\""), std::string::npos);
}

// "X" in the row-kind column is refused with a message naming the row; AbortMessage catches the
// abort, and rereading the editor shows the original page unchanged.
TEST_F(TableGridSaveTest, ARefusedGridLeavesThePageAlone) {
  TTableGrid grid = Read();
  grid.Cell(1, 1).text = "X";
  EXPECT_EQ(AbortMessage([&] { SaveGridIntoPage(grid, start, end); }),
            "Row 1:\rFirst column must be \"H\" or \"D\".");
  GetEditorText();
  EXPECT_EQ(CurrentText, kPage);
  EXPECT_TRUE(validated.empty());
}

// The offset of "<p>after" is taken before inserting, so the text from that offset up to where
// "<p>after" has moved is exactly the inserted table. Row 0 marked "H" becomes a TH cell and row 1
// marked "D" a TD cell, and the table gets no class.
TEST_F(TableGridSaveTest, ATableFromCsvAtTheSelection) {
  const size_t after = CurrentText.find("<p>after");
  CurrentEditor->Select(EditorPosOf(after), 0);
  TTableGrid grid;
  grid.Cell(0, 1).text = "H";
  grid.Cell(0, 2).text = "Name";
  grid.Cell(1, 1).text = "D";
  grid.Cell(1, 2).text = "Buzz";
  InsertGridAsTable(grid);
  EXPECT_EQ(CurrentText.substr(after, CurrentText.find("<p>after") - after),
            "<Table>\n<TR>\n<TH>Name</TH>\n</TR>\n<TR>\n<TD>Buzz</TD>\n</TR>\n</Table>\n");
}

}  // namespace
}  // namespace quorrel::test
