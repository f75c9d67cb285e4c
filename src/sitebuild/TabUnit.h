#pragma once
// The table grid editor's model: an HTML table read into a grid of cells and
// written back as uniformly laid-out markup. Texts are Windows-1252 bytes; the page
// text is an HTML working copy (LF line ends); positions are 0-based.
#include <string>
#include <vector>

namespace quorrel {

// Columns of the grid: 0 is a narrow fixed column, 1 the row's kind ("H" header,
// "D" data), data cells from 2 up to MaxGridColumn. Row 0 is the title row.
inline constexpr int KindColumn = 1;
inline constexpr int FirstDataColumn = 2;
inline constexpr int MaxGridColumn = 99;
// A cell that the cell above spans.
inline constexpr char SpannedCell[] = "=";

struct TGridCell {
  std::string text;   // the content in its editing form
  std::string extra;  // the TH/TD attributes other than ColSpan
  int colSpan = 0;    // the cell's ColSpan, 0 when none
};

struct TTableGrid {
  std::vector<std::vector<TGridCell>> rows;  // rows[0] is the title row
  bool targetBlank = false;                  // the table's links opened a new window
  int infoColumn = 0;                        // the column made of Info pop-ups, 0 when none
  int Columns() const;                       // one past the highest column in use
  TGridCell& Cell(int row, int column);      // grows the grid as needed
};

// One token of a table: a tag (upper-cased, up to its ">", with its attributes other
// than ColSpan and its ColSpan) or a cell's content (with the text of an Info pop-up
// cut from it).
struct TTableToken {
  bool tag = false;
  std::string upper;
  std::string extra;
  int colSpan = 0;
  std::string content;
  std::string info;
};
// The token at pos (which moves past it). Passing tableEnd stops the command with a
// message: the table ends inside a row or cell.
TTableToken ParseTableCell(const std::string& text, size_t& pos, size_t tableEnd);

// A cell's content in its editing form: images by name, scrambled addresses and
// self-named links as plain addresses and URLs, line breaks, common entities as
// characters. Sets targetBlank when a link it unwrapped opened a new window.
std::string CleanCellText(const std::string& content, bool& targetBlank);

// The table that starts at tableStart ("<Table"), read into a grid; tableEnd gets the
// position of its "</Table". Stops the command with the Part's messages for a table it
// cannot read; a table holding another is refused.
TTableGrid GenGrid(const std::string& text, size_t tableStart, size_t& tableEnd);

// The rows of the grid as markup (rows from 1, or from 0 for a table made from CSV).
// Stops with "Row n:" ... when a row's kind is neither "H" nor "D".
std::string TableRows(const TTableGrid& grid, bool emptyCellsShown, bool fromCsv);
// One cell's text as markup: blanks, line ends, "&", e-mail addresses and URLs.
std::string CellMarkup(const std::string& text, bool targetBlank);

// The page with the content of the table at tableStart (from the end of its start
// tag up to tableEnd, its "</Table") replaced by a line end and the rows.
std::string WithTableRows(const std::string& text, size_t tableStart, size_t tableEnd,
                          const std::string& rows);

// The table at the caret: the last "<Table" at or before it, else the first; npos
// when the page has none.
size_t TableStartAt(const std::string& text, size_t caret);
// How many tables start before position, and the start of the table with that many
// before it (npos when the page has fewer): a table found again after the page was
// laid out anew.
size_t TablesBefore(const std::string& text, size_t position);
size_t NthTableStart(const std::string& text, size_t tablesBefore);

}  // namespace quorrel
