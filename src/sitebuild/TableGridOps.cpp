/*
 * Edits the table grid in place, as a vector of rows of cells. Commands take rows from 1 on. Row 1
 * holds the headings that AllExtraClick shows and InsertColumnsRightOfAll writes, and rows from 2
 * on are the ones that sorting, clearing and RowSpan work on. Row and column commands first square
 * the rows up to one width, so that an insert or an erase shifts every row alike. They keep
 * infoColumn on the same column as the others shift, with 0 standing for none. A bad row or
 * column, too many columns and a duplicate attribute each stop the command through
 * ShowErrorAndAbort.
 */
#include "sitebuild/TableGridOps.h"

#include <algorithm>
#include <utility>

#include "platform/UserDialogs.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"

namespace quorrel {

namespace {

// Index of the last row; -1 for a grid with no rows.
int LastRow(const TTableGrid& grid) {
  return static_cast<int>(grid.rows.size()) - 1;
}

// Blanks, tabs, CR and LF are cut from both ends; a text of nothing else gives "".
std::string Trimmed(const std::string& text) {
  const size_t from = text.find_first_not_of(" \r\n\t");
  if (from == std::string::npos) return "";
  return text.substr(from, text.find_last_not_of(" \r\n\t") - from + 1);
}

// Only rows 1 to the last may be chosen; row 0 and rows past the end stop the command with the
// message.
void CheckRow(const TTableGrid& grid, int row) {
  if (row < 1 || row > LastRow(grid)) ShowErrorAndAbort("Left-click to select cell first.");
}

void CheckDataColumn(int column, const char* message) {
  if (column < FirstDataColumn || column > MaxGridColumn) ShowErrorAndAbort(message);
}

// Every row as wide as the grid, so that columns move together.
void SquareUp(TTableGrid& grid) {
  // At least FirstDataColumn cells a row, so every row has all the cells before the first data
  // column even when the grid has no data column.
  const size_t columns = std::max<size_t>(grid.Columns(), FirstDataColumn);
  for (auto& row : grid.rows) row.resize(columns);
}

// The names of an attribute text ("Class=x Style=\"a: b\"" gives Class and Style).
std::vector<std::string> AttributeNames(const std::string& attributes) {
  // Splits at blanks outside double quotes and keeps what comes before any '='. The quotes stay in
  // the word, and doubled blanks give empty names that are dropped. The blank read past the end
  // flushes the last word, so Class=x Style="a: b" splits after Class=x, keeps the quoted blank,
  // and ends with Style.
  std::vector<std::string> names;
  bool quoted = false;
  std::string word;
  for (size_t i = 0; i <= attributes.size(); ++i) {
    const char c = i < attributes.size() ? attributes[i] : ' ';
    if (c == '"') quoted = !quoted;
    if (!quoted && c == ' ') {
      const std::string name = word.substr(0, word.find('='));
      if (!name.empty()) names.push_back(name);
      word.clear();
    } else {
      word += c;
    }
  }
  return names;
}

// Names are compared upper-cased, so CLASS=y counts as a Class already present.
bool HasAttribute(const std::string& attributes, const std::string& name) {
  for (const std::string& present : AttributeNames(attributes)) {
    if (UpperCaseAnsi(present) == UpperCaseAnsi(name)) return true;
  }
  return false;
}

}  // namespace

void InsertGridRow(TTableGrid& grid, int row) {
  // Out-of-range rows are pulled in: 0 or less becomes 1, and anything past the end appends after
  // the last row.
  row = std::clamp(row, 1, LastRow(grid) + 1);
  SquareUp(grid);
  // Squared up first, so the new row matches row 0's width, which is now every row's width.
  std::vector<TGridCell> cells(grid.rows[0].size());
  cells[KindColumn].text = "D";
  grid.rows.insert(grid.rows.begin() + row, std::move(cells));
}

void DeleteGridRow(TTableGrid& grid, int row) {
  CheckRow(grid, row);
  // With rows beyond row 1 the row is erased. A grid down to row 1 keeps that row and only empties
  // its data cells, leaving the kind column and the cells before it.
  if (LastRow(grid) > 1) {
    grid.rows.erase(grid.rows.begin() + row);
    return;
  }
  auto& cells = grid.rows[row];
  for (size_t c = FirstDataColumn; c < cells.size(); ++c) cells[c] = TGridCell();
}

void MoveGridRowToTop(TTableGrid& grid, int row) {
  CheckRow(grid, row);
  // Rotates rows 1 to row so that row lands at 1 and those above it move down one; row 4 gives the
  // order 4, 1, 2, 3. Row 0 never moves.
  std::rotate(grid.rows.begin() + 1, grid.rows.begin() + row, grid.rows.begin() + row + 1);
}

void InsertGridColumn(TTableGrid& grid, int column) {
  SquareUp(grid);
  // A column left of the kind column is taken as the kind column, so the new column never lands
  // before it.
  column = std::max(column, KindColumn);
  // Refused once rows hold more than MaxGridColumn cells, before any row grows.
  if (static_cast<int>(grid.rows[0].size()) > MaxGridColumn) ShowErrorAndAbort(TooManyColumns);
  for (auto& row : grid.rows) row.insert(row.begin() + column + 1, TGridCell());
  // infoColumn follows its column when the insert falls left of it.
  if (grid.infoColumn > column) ++grid.infoColumn;
}

void InsertColumnsRightOfAll(TTableGrid& grid) {
  SquareUp(grid);
  const int columns = static_cast<int>(grid.rows[0].size());
  const int dataColumns = columns - FirstDataColumn;
  // Each data column gains a neighbour, so the last index becomes FirstDataColumn + 2 ×
  // dataColumns − 1; with 3 data columns that is FirstDataColumn + 5.
  if (FirstDataColumn + 2 * dataColumns - 1 > MaxGridColumn) ShowErrorAndAbort(TooManyColumns);
  // Right to left, so the columns not yet handled keep their indexes while inserts shift only the
  // columns to their right.
  for (int c = columns - 1; c >= FirstDataColumn; --c) {
    for (auto& row : grid.rows) row.insert(row.begin() + c + 1, TGridCell());
    if (grid.rows.size() > 1) grid.rows[1][c + 1].text = NewColumnHeading;
  }
  // An Info column k places past FirstDataColumn had k data columns to its left, each now followed
  // by a new one, so it moves to FirstDataColumn + 2k.
  if (grid.infoColumn > 0) grid.infoColumn = FirstDataColumn + 2 * (grid.infoColumn - FirstDataColumn);
}

void DeleteGridColumn(TTableGrid& grid, int column) {
  CheckDataColumn(column, "You can't delete this column.");
  SquareUp(grid);
  // A column beyond the row width exists in no row, so there is nothing to erase.
  if (column >= static_cast<int>(grid.rows[0].size())) return;
  for (auto& row : grid.rows) row.erase(row.begin() + column);
  // Deleting the Info column leaves none (0).
  if (grid.infoColumn == column) {
    grid.infoColumn = 0;
  } else if (grid.infoColumn > column) {
    --grid.infoColumn;
  }
}

void SwapGridCells(TTableGrid& grid, int row1, int column1, int row2, int column2) {
  // Whole cells are swapped, text and extra together.
  std::swap(grid.Cell(row1, column1), grid.Cell(row2, column2));
}

void SortGridRows(TTableGrid& grid, int column) {
  CheckDataColumn(column, "You can't sort on this column.");
  // Rows 2 and 3 at least must exist; a single data row, or none, has nothing to sort.
  if (LastRow(grid) < 3) return;
  SquareUp(grid);
  auto key = [column](const std::vector<TGridCell>& row) {
    // A row too short for the column gets an empty key, which sorts ahead of every other key.
    std::string value = column < static_cast<int>(row.size()) ? row[column].text : "";
    std::replace(value.begin(), value.end(), ' ', '!');
    return UpperCaseAnsi(value);
  };
  std::vector<std::vector<TGridCell>> rows(grid.rows.begin() + 2, grid.rows.end());
  // stable_sort keeps rows with equal keys in their old order.
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const auto& a, const auto& b) { return key(a) < key(b); });
  // The kinds stay where they were.
  for (size_t i = 0; i < rows.size(); ++i) {
    // Each position keeps its old kind cell, so the kinds down the grid stay as they were while
    // the rest of each row moves.
    rows[i][KindColumn] = grid.rows[i + 2][KindColumn];
    grid.rows[i + 2] = std::move(rows[i]);
  }
}

constexpr char kCantProcess[] =
    "You can't process this column.  Try clicking the column header first.";

std::string AllExtraClick(TTableGrid& grid, int column) {
  CheckDataColumn(column, kCantProcess);
  const std::string heading = grid.rows.size() > 1 ? grid.Cell(1, column).text : "";
  std::string answer;
  if (!UserDialogs().InputQuery("Quorrel",
                                "Extra info for entire " + heading + " column -\rblank to remove",
                                answer, false)) {
    // Cancel changes nothing and returns "".
    return "";
  }
  const std::string report = AddColumnAttributes(grid, column, answer);
  // A blank answer clears the column; that report goes to a message box here and the caller gets
  // "". An addition's report is returned for the info box.
  if (!Trimmed(answer).empty()) return report;
  ShowMsg(report);
  return "";
}

std::string AddColumnAttributes(TTableGrid& grid, int column, const std::string& attributes) {
  CheckDataColumn(column, kCantProcess);
  const std::string added = Trimmed(attributes);
  // Blank text clears extra in every row, row 0 and the headings included.
  if (added.empty()) {
    for (auto& row : grid.rows) {
      if (column < static_cast<int>(row.size())) row[column].extra.clear();
    }
    return "All extra info cleared.";
  }
  // Checked before anything changes, so that a refusal leaves the column alone.
  for (size_t r = 1; r < grid.rows.size(); ++r) {
    const TGridCell& cell = grid.Cell(static_cast<int>(r), column);
    for (const std::string& name : AttributeNames(added)) {
      // Names match without regard to case, so Class in the text and class="a" already in a cell
      // clash; the message names the cell's text and the name.
      if (HasAttribute(cell.extra, name)) ShowErrorAndAbort(cell.text + "\ralready contains " + name);
    }
  }
  for (size_t r = 1; r < grid.rows.size(); ++r) {
    std::string& extra = grid.Cell(static_cast<int>(r), column).extra;
    // Joined with one blank, or the text alone where the cell had none.
    extra = extra.empty() ? added : extra + " " + added;
  }
  return added + "\r added to all elements.";
}

void ClearGridFrom(TTableGrid& grid, int fromColumn) {
  // Every cell of every row loses its extra. Text goes only from rows 2 on and from column
  // fromColumn on, never left of FirstDataColumn, so headings and kinds stay.
  for (size_t r = 0; r < grid.rows.size(); ++r) {
    auto& row = grid.rows[r];
    for (size_t c = 0; c < row.size(); ++c) {
      row[c].extra.clear();
      if (r >= 2 && static_cast<int>(c) >= std::max(fromColumn, FirstDataColumn)) {
        row[c].text.clear();
      }
    }
  }
}

bool FindInGrid(const TTableGrid& grid, const std::string& text, TGridPlace& place) {
  const std::string wanted = UpperCaseAnsi(text);
  // An empty search finds nothing and leaves place as it was.
  if (wanted.empty()) return false;
  // The search starts at place itself, so a caller that wants the next match must move place on
  // first; later rows start at FirstDataColumn.
  int column = std::max(place.column, FirstDataColumn);
  for (int r = std::max(place.row, 1); r <= LastRow(grid); ++r, column = FirstDataColumn) {
    const auto& row = grid.rows[r];
    for (int c = column; c < static_cast<int>(row.size()); ++c) {
      if (UpperCaseAnsi(row[c].text).find(wanted) != std::string::npos) {
        place = {r, c};
        return true;
      }
    }
  }
  return false;
}

void ToggleRowSpan(TTableGrid& grid, int row, int column, const std::string& before) {
  const bool spanned = grid.Cell(row, column).text == SpannedCell;
  // Nothing is done when the cell did not change to or from SpannedCell, or for rows below 2, so
  // the cell above is always at least in row 1.
  if (spanned == (before == SpannedCell) || row < 2) return;
  std::string& above = grid.Cell(row - 1, column).extra;
  if (spanned) {
    // A RowSpan of any value blocks the addition.
    if (ContainsNoCase(above, "RowSpan")) {
      ShowMsg("Tried to add RowSpan to previous row but it was already there.");
      return;
    }
    // Trimmed drops the leading blank when the cell above had no attributes.
    above = Trimmed(above + " RowSpan=2");
    return;
  }
  // PosNoCase counts from 1, with 0 meaning absent; only the exact text RowSpan=2 is removed.
  const size_t at = PosNoCase("RowSpan=2", above);
  if (at == 0) {
    ShowMsg("Tried to remove RowSpan from previous row but it wasn't there.");
    return;
  }
  // Erases the 9 characters of RowSpan=2 from their 0-based start, at − 1, then trims and closes
  // the double blank left behind: Class=x RowSpan=2 Id=y becomes Class=x Id=y.
  above = Trimmed(above.erase(at - 1, 9));
  above = ReplaceAll(above, "  ", " ", true);
}

std::string PastedGridText(const std::string& text) {
  // The two lists pair up by position: &#188; becomes byte 0xBC, &#189; 0xBD and &#190; 0xBE, the
  // Windows-1252 fraction characters.
  return MultiReplace(text, "&#188;|&#189;|&#190;", "\xBC|\xBD|\xBE", true);
}

}  // namespace quorrel
