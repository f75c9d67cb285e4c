// The table grid editor's commands on the grid, each on a small grid that shows
// what the command moves, keeps and refuses.
#include <gtest/gtest.h>

#include "platform/Abort.h"
#include "sitebuild/TableGridOps.h"
#include "support/ScriptedDialogs.h"

namespace quorrel::test {
namespace {

// A grid from "|"-separated rows, each starting with its kind; "text{extra}" gives a
// cell attributes.
TTableGrid Grid(const std::vector<std::string>& rows) {
  TTableGrid grid;
  grid.rows.resize(1);
  for (const std::string& line : rows) {
    std::vector<TGridCell> cells(1);
    size_t from = 0;
    while (true) {
      const size_t bar = line.find('|', from);
      std::string field = line.substr(from, bar - from);
      TGridCell cell;
      const size_t brace = field.find('{');
      if (brace != std::string::npos) {
        cell.extra = field.substr(brace + 1, field.size() - brace - 2);
        field.erase(brace);
      }
      cell.text = field;
      cells.push_back(cell);
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    grid.rows.push_back(cells);
  }
  return grid;
}

std::vector<std::string> Rows(const TTableGrid& grid) {
  std::vector<std::string> rows;
  for (size_t r = 1; r < grid.rows.size(); ++r) {
    std::string line;
    for (size_t c = 1; c < grid.rows[r].size(); ++c) {
      const TGridCell& cell = grid.rows[r][c];
      line += (c > 1 ? "|" : "") + cell.text + (cell.extra.empty() ? "" : "{" + cell.extra + "}");
    }
    rows.push_back(line);
  }
  return rows;
}

std::string LastMessage() {
  return Dialogs().UncentredTexts().empty() ? "" : Dialogs().UncentredTexts().back();
}

TEST(TableGridOpsTest, SortOrdersRowsFromTheSecondOnWithTheirAttributes) {
  TTableGrid grid = Grid({"H|Name|Age", "D|banana|3", "D|Apple pie{Class=C_Music}|1",
                          "H|Apples|2", "D||4", "D|apple|5"});
  SortGridRows(grid, 2);
  // Case is ignored, a blank sorts before any letter and the empty cell first; the
  // header row stays first and the kinds stay where they were.
  EXPECT_EQ(Rows(grid), (std::vector<std::string>{"H|Name|Age", "D||4", "D|apple|5",
                                                  "H|Apple pie{Class=C_Music}|1", "D|Apples|2",
                                                  "D|banana|3"}));
  Dialogs().Clear();
  for (int column : {0, 1}) {
    EXPECT_THROW(SortGridRows(grid, column), EAbort);
    EXPECT_EQ(LastMessage(), "You can't sort on this column.");
  }
}

TEST(TableGridOpsTest, SwapTakesTheAttributesAlong) {
  TTableGrid grid = Grid({"H|A|B", "D|one{Class=C_English}|two"});
  grid.Cell(2, 3).colSpan = 2;
  SwapGridCells(grid, 2, 2, 2, 3);
  EXPECT_EQ(Rows(grid), (std::vector<std::string>{"H|A|B", "D|two|one{Class=C_English}"}));
  EXPECT_EQ(grid.Cell(2, 2).colSpan, 2);
  EXPECT_EQ(grid.Cell(2, 3).colSpan, 0);
}

TEST(TableGridOpsTest, RowsInsertedDeletedAndMoved) {
  TTableGrid grid = Grid({"H|A|B", "D|1|2", "D|3|4"});
  InsertGridRow(grid, 2);  // above row 2
  InsertGridRow(grid, 4);  // below row 3
  EXPECT_EQ(Rows(grid), (std::vector<std::string>{"H|A|B", "D||", "D|1|2", "D||", "D|3|4"}));
  MoveGridRowToTop(grid, 5);
  EXPECT_EQ(Rows(grid)[0], "D|3|4");
  DeleteGridRow(grid, 1);
  EXPECT_EQ(Rows(grid), (std::vector<std::string>{"H|A|B", "D||", "D|1|2", "D||"}));

  // The grid's last table row is emptied, not deleted.
  TTableGrid one = Grid({"D|x{Class=C_Other}|y"});
  DeleteGridRow(one, 1);
  EXPECT_EQ(Rows(one), (std::vector<std::string>{"D||"}));
  Dialogs().Clear();
  EXPECT_THROW(DeleteGridRow(one, 0), EAbort);  // the title row is not a table row
}

TEST(TableGridOpsTest, ColumnsInsertedAndDeleted) {
  TTableGrid grid = Grid({"H|A|B|Info", "D|1|2|pop"});
  grid.infoColumn = 4;
  InsertGridColumn(grid, 2);
  EXPECT_EQ(Rows(grid), (std::vector<std::string>{"H|A||B|Info", "D|1||2|pop"}));
  EXPECT_EQ(grid.infoColumn, 5);
  DeleteGridColumn(grid, 2);
  EXPECT_EQ(Rows(grid), (std::vector<std::string>{"H||B|Info", "D||2|pop"}));
  EXPECT_EQ(grid.infoColumn, 4);
  DeleteGridColumn(grid, 4);
  EXPECT_EQ(grid.infoColumn, 0);  // the Info column deleted is no longer one

  TTableGrid all = Grid({"H|A|B", "D|1|2"});
  InsertColumnsRightOfAll(all);
  EXPECT_EQ(Rows(all), (std::vector<std::string>{"H|A|~~~~~~~~~~|B|~~~~~~~~~~", "D|1||2|"}));
}

TEST(TableGridOpsTest, TheColumnLimitHolds) {
  // 49 data columns double to 98, the highest column 99; one more is refused.
  std::string row = "D";
  for (int i = 0; i < 49; ++i) row += "|x";
  TTableGrid fits = Grid({row});
  InsertColumnsRightOfAll(fits);
  EXPECT_EQ(fits.Columns(), MaxGridColumn + 1);
  Dialogs().Clear();
  EXPECT_THROW(InsertGridColumn(fits, 5), EAbort);
  EXPECT_EQ(LastMessage(), TooManyColumns);

  TTableGrid over = Grid({row + "|x"});
  const auto before = Rows(over);
  EXPECT_THROW(InsertColumnsRightOfAll(over), EAbort);
  EXPECT_EQ(LastMessage(), TooManyColumns);
  EXPECT_EQ(Rows(over), before);
}

TEST(TableGridOpsTest, AttributesForAWholeColumn) {
  TTableGrid grid = Grid({"H|Name|Price", "D|Reel|3.50{Class=C_Music}", "D|Jig|2.00"});
  EXPECT_EQ(AddColumnAttributes(grid, 3, "Style=\"Text-align: Right\""),
            "Style=\"Text-align: Right\"\r added to all elements.");
  EXPECT_EQ(Rows(grid)[1], "D|Reel|3.50{Class=C_Music Style=\"Text-align: Right\"}");
  EXPECT_EQ(Rows(grid)[2], "D|Jig|2.00{Style=\"Text-align: Right\"}");

  // A name already present (any case) is refused before any cell changes.
  const auto before = Rows(grid);
  Dialogs().Clear();
  EXPECT_THROW(AddColumnAttributes(grid, 3, "class=Price"), EAbort);
  EXPECT_EQ(LastMessage(), "3.50\ralready contains class");
  EXPECT_EQ(Rows(grid), before);
  // "Class" inside another attribute's value is not an attribute of that name.
  TTableGrid valued = Grid({"D|x{Title=\"Class=y\"}"});
  AddColumnAttributes(valued, 2, "Class=z");
  EXPECT_EQ(Rows(valued)[0], "D|x{Title=\"Class=y\" Class=z}");

  EXPECT_EQ(AddColumnAttributes(grid, 3, "  "), "All extra info cleared.");
  EXPECT_EQ(Rows(grid), (std::vector<std::string>{"H|Name|Price", "D|Reel|3.50", "D|Jig|2.00"}));
  EXPECT_THROW(AddColumnAttributes(grid, 1, "Class=x"), EAbort);
  EXPECT_EQ(LastMessage(), "You can't process this column.  Try clicking the column header first.");
}

TEST(TableGridOpsTest, ClearFromAColumn) {
  TTableGrid grid = Grid({"H|A|B|C{Class=x}", "D|1|2|3", "D|4{Class=y}|5|6"});
  ClearGridFrom(grid, 3);
  EXPECT_EQ(Rows(grid), (std::vector<std::string>{"H|A|B|C", "D|1||", "D|4||"}));
}

TEST(TableGridOpsTest, FindGoesRowByRowFromTheDataColumns) {
  const TTableGrid grid = Grid({"H|Name|Dance", "D|Reel|Strathspey", "D|Jig|slow reel"});
  TGridPlace place{2, 2};
  ASSERT_TRUE(FindInGrid(grid, "REEL", place));
  EXPECT_EQ(place.row, 2);
  EXPECT_EQ(place.column, 2);
  // On from the cell after: the next row's later column.
  place.column = 3;
  ASSERT_TRUE(FindInGrid(grid, "reel", place));
  EXPECT_EQ(place.row, 3);
  EXPECT_EQ(place.column, 3);
  place.column = 4;
  EXPECT_FALSE(FindInGrid(grid, "reel", place));
  // The kind column is not searched.
  place = {2, 0};
  EXPECT_FALSE(FindInGrid(grid, "D", place));
}

TEST(TableGridOpsTest, RowSpanFollowsTheEqualsCell) {
  struct Case {
    const char* what;
    const char* above;  // the attributes of the cell above
    const char* before;
    const char* now;
    const char* aboveAfter;
    const char* message;
  };
  const Case cases[] = {
      {"becomes =", "Class=x", "b", "=", "Class=x RowSpan=2", ""},
      {"becomes = again", "RowSpan=2", "b", "=", "RowSpan=2",
       "Tried to add RowSpan to previous row but it was already there."},
      {"leaves =", "Class=x RowSpan=2 Align=left", "=", "b", "Class=x Align=left", ""},
      {"leaves = with no span above", "Class=x", "=", "b", "Class=x",
       "Tried to remove RowSpan from previous row but it wasn't there."},
      {"unchanged", "", "b", "c", "", ""},
  };
  for (const Case& c : cases) {
    TTableGrid grid = Grid({"H|A", "D|a{" + std::string(c.above) + "}", std::string("D|") + c.now});
    Dialogs().Clear();
    ToggleRowSpan(grid, 3, 2, c.before);
    EXPECT_EQ(grid.Cell(2, 2).extra, c.aboveAfter) << c.what;
    EXPECT_EQ(LastMessage(), c.message) << c.what;
  }
}

TEST(TableGridOpsTest, PastedFractions) {
  EXPECT_EQ(PastedGridText("1&#188; 2&#189; 3&#190; &#191;"), "1\xBC 2\xBD 3\xBE &#191;");
}

}  // namespace
}  // namespace quorrel::test
