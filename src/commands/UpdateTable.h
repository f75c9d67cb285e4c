#pragma once
// Web > "Update table": the table at the caret read into the grid editor, shown
// modally, and written back into the page by the grid's Save. What the form
// shows and what its Save writes is decided here; the form only shows the grid.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "sitebuild/TabUnit.h"

namespace quorrel {

inline constexpr char UpdateTableCommand[] = "UpdateTable";

// The grid being edited and where its table lies in CurrentText.
struct TTableSession {
  std::string caption;  // "Updating table in " + the page
  TTableGrid grid;
  size_t tableStart = 0;
  size_t tableEnd = 0;  // the table's "</Table"
};

// The grid form, shown modally; the ui installs it, and with it the menu item's
// command.
void SetTableForm(std::function<void(TTableSession& session)> show);

// TWebForm.UpTableClick for "Update table": a modified page is validated first,
// the table found and read, and the form shown.
void UpTableClick();

// The grid's " Save ": true when the page was validated and the grid read again
// from it (the form stays), false when the form is to close.
bool TableSaveClick(TTableSession& session);

// The colour (0xRRGGBB) of a grid cell: header rows yellow, data rows pale
// yellow, a cell with one of the class attributes in that class's colour.
int GridCellColour(bool headerRow, const std::string& extra);
// The class attributes that colour a cell, in the order of their colours; the
// attribute chooser offers them.
const std::vector<std::string>& GridClassAttributes();

}  // namespace quorrel
