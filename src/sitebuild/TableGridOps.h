#pragma once
// The table grid editor's commands on the grid: rows and columns inserted, deleted,
// moved, swapped and sorted, attributes given to a whole column, cells cleared and
// found, and the RowSpan that a "=" cell asks of the cell above. The form calls
// these and shows the grid again. Texts are Windows-1252 bytes.
#include <string>

#include "sitebuild/TabUnit.h"

namespace quorrel {

inline constexpr char TooManyColumns[] = "Sorry - too many columns in grid.";
// Heading of the columns inserted right of every column.
inline constexpr char NewColumnHeading[] = "~~~~~~~~~~";

// A new empty data row ("D") at row (the rows from there move down).
void InsertGridRow(TTableGrid& grid, int row);
// The row deleted; the last table row is emptied instead, since the grid keeps one.
void DeleteGridRow(TTableGrid& grid, int row);
// The row moved to row 1.
void MoveGridRowToTop(TTableGrid& grid, int row);
// A new empty column right of column (a data column or the kind column).
void InsertGridColumn(TTableGrid& grid, int column);
// A new column right of every data column, headed NewColumnHeading in row 1; refused
// when the grid would pass the highest column.
void InsertColumnsRightOfAll(TTableGrid& grid);
// The data column deleted (the Info column moves with the others).
void DeleteGridColumn(TTableGrid& grid, int column);
// Two cells exchanged with their attributes and spans.
void SwapGridCells(TTableGrid& grid, int row1, int column1, int row2, int column2);
// Rows 2 and beyond sorted on the column, upper-cased with blanks as "!"; cells and
// attributes move with their row, the kinds stay.
void SortGridRows(TTableGrid& grid, int column);
// The attribute text added to every cell of the column, or, blank, every attribute
// of the column removed. Returns the info box's report.
std::string AddColumnAttributes(TTableGrid& grid, int column, const std::string& attributes);
// " All extra ": the attribute text asked for the current column and added to it;
// returns the info box's report ("" when cancelled or cleared, which says so).
std::string AllExtraClick(TTableGrid& grid, int column);
// The cells from fromColumn on in rows 2 and beyond emptied, and every attribute.
void ClearGridFrom(TTableGrid& grid, int fromColumn);

struct TGridPlace {
  int row = 0;
  int column = 0;
};
// The first cell from (row, column) on, row by row from column 2, holding the text
// (any case); false when none does.
bool FindInGrid(const TTableGrid& grid, const std::string& text, TGridPlace& place);

// The cell's text changed from before to its text now: a cell that became "=" gives
// the cell above " RowSpan=2", one that stopped being "=" takes it away again.
void ToggleRowSpan(TTableGrid& grid, int row, int column, const std::string& before);

// Pasted text with the fraction references as the characters for one quarter, one
// half and three quarters.
std::string PastedGridText(const std::string& text);

}  // namespace quorrel
