#include "commands/TableGridSave.h"

#include <string>

#include "commands/ValidateCurrentFile.h"
#include "shell/CssClassList.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"

namespace quorrel {

namespace {

constexpr char kValidationOff[] =
    "You've probably switched off \"Validate on Save\" because you've had an obscure error "
    "message.\r\rNow press [F10] so that you can see where the error is - and then probably "
    "contact Varek Dask!";

// Replaces CurrentText's [from, to) in the editor, as one step of its undo.
void ReplaceInEditor(TMyRich& editor, size_t from, size_t to, const std::string& text) {
  const size_t start = EditorPosOf(from);
  editor.BeginEditGroup();
  editor.Select(start, EditorPosOf(to) - start);
  editor.SetSelText(text);
  editor.EndEditGroup();
  GetEditorText();
}

}  // namespace

bool SaveGridIntoPage(const TTableGrid& grid, size_t tableStart, size_t& tableEnd) {
  TMyRich* editor = CurrentEditor;
  if (!editor) return false;
  // Written before anything changes: a refused row leaves the page alone.
  const std::string rows = TableRows(grid, EmptyCellsShown, false);
  GetEditorText();
  const size_t startTagEnd = CurrentText.find('>', tableStart);
  if (startTagEnd == std::string::npos || startTagEnd >= tableEnd ||
      tableEnd > CurrentText.size()) {
    ShowErrorAndAbort("The table has moved in the page since it was read into the grid.");
  }
  const std::string content = "\n" + rows;
  ReplaceInEditor(*editor, startTagEnd + 1, tableEnd, content);
  tableEnd = startTagEnd + 1 + content.size();
  if (MainMenu().Checked("ValSave")) {
    ValidateCurrentFile("");
    GetEditorText();
    return true;
  }
  ShowMsg(kValidationOff);
  return false;
}

void InsertGridAsTable(const TTableGrid& grid) {
  TMyRich* editor = CurrentEditor;
  if (!editor) return;
  const std::string rows = TableRows(grid, EmptyCellsShown, true);
  // The editor's working copy of a page ends its lines with LF alone.
  editor->BeginEditGroup();
  editor->SetSelText("<Table>\n" + rows + "</Table>\n");
  editor->EndEditGroup();
  GetEditorText();
}

}  // namespace quorrel
