#pragma once
// The table grid editor's Save: the grid written as rows and put into the current
// document, either in place of the content of the table being edited or, for a
// table made from a CSV file, as a whole new table at the selection.
#include <cstddef>

#include "sitebuild/TabUnit.h"

namespace quorrel {

// Replaces the content of the table at tableStart (its "</Table" at tableEnd, both
// CurrentText offsets) with the grid's rows, in the editor as one undoable edit.
// tableEnd moves to the new "</Table". With "&Validate on Save" ticked the page is
// then validated and true returned: the caller rebuilds the grid from the page.
// Without it the message about switched-off validation is shown and false
// returned: the caller closes the grid. A grid the writer refuses (a row kind other
// than "H" or "D") stops the command and leaves the page as it was.
bool SaveGridIntoPage(const TTableGrid& grid, size_t tableStart, size_t& tableEnd);

// Puts "<Table>", the rows from row 0 and "</Table>", each ending a line, in place
// of the editor's selection.
void InsertGridAsTable(const TTableGrid& grid);

}  // namespace quorrel
