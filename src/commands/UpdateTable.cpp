/*
 * Carries out "Update table". SetTableForm installs the grid form and, together with it, the menu
 * command. UpTableClick validates a modified page, finds the table at the caret, reads it into a
 * TTableSession and shows the form with TableFormOpen set. TableSaveClick writes the grid back,
 * finds the table again by how many tables come before it, and reads the grid afresh. Cell colours
 * come from the class attributes in kClassColours.
 */
#include "commands/UpdateTable.h"

#include <utility>

#include "commands/TableGridSave.h"
#include "commands/ValidateCurrentFile.h"
#include "shell/CommandNames.h"
#include "shell/CssClassList.h"
#include "shell/DBoxUnit.h"
#include "shell/Document.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "sitebuild/TableInPage.h"
#include "validate/SiteCss.h"
#include "validate/ValUnit.h"

namespace quorrel {

namespace {

std::function<void(TTableSession&)>& TableForm() {
  static std::function<void(TTableSession&)> form;
  return form;
}

void ReadGrid(TTableSession& session) {
  session.grid = GenGrid(CurrentText, session.tableStart, session.tableEnd);
}

}  // namespace

// An empty function also removes the menu command, so the item can only run while a form exists.
void SetTableForm(std::function<void(TTableSession& session)> show) {
  TableForm() = std::move(show);
  if (TableForm()) {
    MainMenu().SetHandler(UpdateTableCommand, [](const TMenuItem&) { UpTableClick(); });
  } else {
    MainMenu().SetHandler(UpdateTableCommand, nullptr);
  }
}

void UpTableClick() {
  TMyRich* editor = CurrentEditor;
  if (!TableForm() || !editor) return;
  CurrentCommand = UpdateTableCommand;
  // The CSS class list is gathered only when it is still empty.
  if (CssClassList.empty()) GetAllCSS(false);
  // A modified page is validated first, so the table is located in the validated text.
  if (DocModified) ValidateCurrentFile(ValidateCommand);
  GetEditorText();
  TTableSession session;
  session.caption = "Updating table in " + CurrentFileName;
  bool marked = false;
  session.tableStart =
      FindTableToEdit(CurrentText, TextOffsetOf(editor->SelStart()), CurrentFileName, marked);
  // When FindTableToEdit reports that it changed CurrentText, that text is put into the editor.
  // The editor's modified flag is kept as it was.
  if (marked) {
    const bool modified = editor->Modified();
    editor->SetText(CurrentText);
    TakeTextGiven(CurrentText);
    editor->SetModified(modified);
  }
  ReadGrid(session);
  // While the form is open a page its Save hands to the validator and the validator
  // refuses goes back as it was handed over.
  struct TOpenForm {
    // The destructor clears the flag however the form ends, even by an exception.
    TOpenForm() { TableFormOpen = true; }
    ~TOpenForm() { TableFormOpen = false; }
  } open;
  TableForm()(session);
}

bool TableSaveClick(TTableSession& session) {
  // Counted before saving, because validation may move the table's offset but not its order among
  // the page's tables.
  const size_t tablesBefore = TablesBefore(CurrentText, session.tableStart);
  if (!SaveGridIntoPage(session.grid, session.tableStart, session.tableEnd)) return false;
  // The validator may have laid the page out anew, moving the table: it is the one
  // with as many tables before it as before.
  const size_t start = NthTableStart(CurrentText, tablesBefore);
  if (start == std::string::npos) {
    ShowErrorAndAbort("The table is no longer in the page.");
  }
  session.tableStart = start;
  ReadGrid(session);
  return true;
}

namespace {

struct TClassColour {
  const char* attribute;
  int rgb;
};
// Pairs each class attribute with a 0xRRGGBB colour. The order decides both the chooser's order
// and which colour wins.
constexpr TClassColour kClassColours[] = {
    {"Class=C_Mixed", 0xFEBEBC},    {"Class=C_English", 0x89FFB9},
    {"Class=C_American", 0xD8B0FF}, {"Class=C_International", 0xA6C0FF},
    {"Class=C_Music", 0xFFFFAE},    {"Class=C_Scottish", 0x8CFFFF},
    {"Class=C_Other", 0xDAB8C8},
};

}  // namespace

// Every entry is checked case-insensitively and the last match wins. For example, "Class=C_Music
// Class=C_Other" gives 0xDAB8C8, and with no match the row default stays.
int GridCellColour(bool headerRow, const std::string& extra) {
  int colour = headerRow ? 0xFFFF00 : 0xFFFFCE;
  for (const auto& [name, rgb] : kClassColours) {
    if (ContainsNoCase(extra, name)) colour = rgb;
  }
  return colour;
}

const std::vector<std::string>& GridClassAttributes() {
  // Built once from kClassColours, so the chooser's order always matches the colour table.
  static const std::vector<std::string> attributes = [] {
    std::vector<std::string> names;
    for (const auto& entry : kClassColours) names.push_back(entry.attribute);
    return names;
  }();
  return attributes;
}

}  // namespace quorrel
