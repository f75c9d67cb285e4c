/*
 * Finds the table the grid editor opens, with a position mark in the page winning over the caret.
 * It also rewrites one table through the grid with no window: GenGrid reads the table, TableRows
 * writes its rows and WithTableRows puts them back.
 */
#include "sitebuild/TableInPage.h"

#include <algorithm>

#include "platform/Abort.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "sitebuild/TabUnit.h"

namespace quorrel {

size_t FindTableToEdit(std::string& text, size_t caret, const std::string& fileName,
                       bool& markRemoved) {
  markRemoved = false;
  const size_t mark = text.find(TablePositionMark);
  if (mark != std::string::npos) {
    // The mark goes together with one line end after it: with CR LF that is 3 characters, with a
    // lone CR or LF 2.
    size_t length = 1;
    if (text.compare(mark + 1, 2, "\r\n") == 0) {
      length = 3;
    } else if (mark + 1 < text.size() && (text[mark + 1] == '\n' || text[mark + 1] == '\r')) {
      length = 2;
    }
    text.erase(mark, length);
    markRemoved = true;
    return mark;
  }
  // PosNoCase and PosNoCaseOrAbort count from 1.
  for (size_t at = PosNoCase("<Table", text); at != 0; at = PosNoCase("<Table", text, at + 1)) {
    // Each table must have a <TR> after its start, or the command stops.
    PosNoCaseOrAbort("<TR>", text, at);
  }
  const size_t start = TableStartAt(text, caret);
  if (start == std::string::npos) {
    AskOkHelpCancel(fileName + "\rNo tables in page.", 31510);
    Abort();
  }
  return start;
}

std::string RegenerateTable(const std::string& text, size_t tableStart, bool emptyCellsShown) {
  size_t tableEnd = 0;
  const TTableGrid grid = GenGrid(text, tableStart, tableEnd);
  // GenGrid reads the first table of the page when tableStart is not one.
  if (PosNoCase("<Table", std::string_view(text).substr(std::min(tableStart, text.size()), 6)) !=
      1) {
    // Now pointing at the table GenGrid read, so WithTableRows replaces those rows; min keeps the
    // six-character check inside the text when the start is past its end.
    tableStart = TableStartAt(text, 0);
  }
  return WithTableRows(text, tableStart, tableEnd, TableRows(grid, emptyCellsShown, false));
}

}  // namespace quorrel
