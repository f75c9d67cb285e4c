#pragma once
// CSV and pictures in the table grid editor: Web > "Table from CSV" (a new table
// at the caret from a CSV file), the grid's " Load CSV " and CSV export, and its
// "Image info" and "Insert image" items. The dialogs go through the shell's
// routines; the form calls these and shows the grid again.
#include <string>

#include "commands/UpdateTable.h"

namespace quorrel {

inline constexpr char TableFromCsvCommand[] = "TableFromCsv";

// TWebForm.UpTableClick for "Table from CSV".
void TableFromCsvClick();

// " Load CSV ": a CSV file's records added to the grid under its headings and the
// grid saved into the page. loaded is set once the grid holds the file (before the
// save, which may still stop); stay as TableSaveClick gives it.
void LoadCsvClick(TTableSession& session, bool& loaded, bool& stay);

// The Save button's context menu: the grid (saved first when modified) written to
// "temp.csv" in the temporary folder and opened as a document, on which the form
// then runs Save-as once it has closed.
void ExportGridCsv(TTableSession& session, bool modified);

// "Image info": the folder of the table's pictures chosen and kept; false when
// cancelled.
bool ImageInfoClick();
// "Insert image": a picture copied into the site's images folder under a name the
// user confirms, never over an existing file; the name, or "" when nothing was copied.
std::string InsertImageClick();

void InstallTableFromCsvCommand();

}  // namespace quorrel
