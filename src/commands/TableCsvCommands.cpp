/*
 * Connects CSV files and pictures to the table grid. TableFromCsvClick reads a CSV file into a
 * fresh grid and inserts it as a new table at the caret. LoadCsvClick loads a file into a copy of
 * an open session's grid, then saves the grid into the page. ExportGridCsv writes the grid to a
 * temporary CSV file and opens it. The pictures' source folder is kept in the settings under
 * System/TableImages. InsertImageClick asks for that folder through ImageInfoClick when none is
 * stored, then copies one picture into the site's images folder.
 */
#include "commands/TableCsvCommands.h"

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "commands/ListsAndTables.h"
#include "commands/OpenDocs.h"
#include "commands/TableGridSave.h"
#include "commands/ValidateCurrentFile.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/UserDialogs.h"
#include "shell/Backups.h"
#include "shell/CommandNames.h"
#include "shell/CssClassList.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "shell/TextFiles.h"
#include "sitebuild/TableCsv.h"
#include "validate/SiteCss.h"

namespace quorrel {

namespace {

constexpr char kInTable[] =
    "You are positioned in a table.  You don't want \"Table from CSV\".\r\nInstead click "
    "\"Table\" and then \"Load CSV\".";
constexpr char kCsvFilter[] = "CSV files|*.CSV;*.csv|All files|*.*";

// The CSV file asked for in the current folder; "" when none was chosen.
std::string AskCsvFile() {
  std::string path;
  // A cancelled dialog gives "", which every caller treats as "stop quietly".
  if (!ShowFileDialog(kCsvFilter, CurrentFolder, false, path, "")) return "";
  return path;
}

std::string ImagesSetting() {
  // Without a settings file the folder counts as unset, so InsertImageClick asks for it.
  return SettingsIni ? SettingsIni->ReadString("System", "TableImages", "") : "";
}

}  // namespace

void TableFromCsvClick() {
  TMyRich* editor = CurrentEditor;
  if (!editor) return;
  const size_t caret = editor->SelStart();
  // The text before and after the caret decide whether the caret lies inside an existing table; if
  // so, only the message is shown.
  if (InsideTable(editor->TextRange(0, caret),
                  editor->TextRange(caret, editor->TextLength() - caret))) {
    ShowMsg(kInTable);
    return;
  }
  CurrentCommand = TableFromCsvCommand;
  if (CssClassList.empty()) GetAllCSS(false);
  // Validating an unsaved page first may change its text, which is why the caret is clamped below.
  if (DocModified) ValidateCurrentFile(ValidateCommand);
  const std::string path = AskCsvFile();
  if (path.empty()) return;
  TTableGrid grid;
  const std::string report = LoadCsvIntoGrid(grid, ReadTextFile(path), true);
  // A non-empty report is shown but does not stop the insertion of what was loaded.
  if (!report.empty()) ShowMsg(report);
  // The validator may have laid the page out anew: the caret as near as it can be.
  const size_t at = std::min(caret, editor->TextLength());
  // An empty selection, so the new table replaces nothing.
  editor->Select(at, 0);
  InsertGridAsTable(grid);
  // Selected again so the caret ends at the start of the inserted table, not after it.
  editor->Select(at, 0);
}

void LoadCsvClick(TTableSession& session, bool& loaded, bool& stay) {
  loaded = false;
  // Worked on a copy: a cancelled or refused load leaves the grid as it was.
  TTableGrid grid = session.grid;
  const auto kept = PrepareGridForCsv(grid);
  const std::string path = AskCsvFile();
  // On cancel, loaded stays false and session.grid is untouched, because only the copy was
  // prepared.
  if (path.empty()) return;
  const std::string report = LoadCsvIntoGrid(grid, ReadTextFile(path), false);
  if (!report.empty()) ShowMsg(report);
  // The kept attributes go into the page with the rows.
  ApplyKeptAttributes(grid, kept);
  // The session takes the loaded grid only after the file has been read into it.
  session.grid = std::move(grid);
  loaded = true;
  stay = TableSaveClick(session);
}

void ExportGridCsv(TTableSession& session, bool modified) {
  // The page is brought up to date first; the result of the save is not used here.
  if (modified) TableSaveClick(session);
  // The name is fixed, so each export overwrites the previous one.
  const std::string path = TempFolder() + "temp.csv";
  WriteTextFile(path, GridAsCsv(session.grid));
  OpenInNewTab(path);
}

bool ImageInfoClick() {
  std::string start = SiteRootFolder();
  // With no site root the folder dialog starts at HOME, or at "/" when HOME is unset.
  if (start.empty()) {
    const char* home = std::getenv("HOME");
    start = home ? AddBackslash(home) : "/";
  }
  std::string folder;
  // A cancel or an empty choice leaves the stored folder unchanged.
  if (!UserDialogs().SelectFolder("Select folder containing images", start, folder) ||
      folder.empty()) {
    return false;
  }
  // Kept with a trailing separator. Without a settings file, true is still returned but nothing is
  // kept.
  if (SettingsIni) SettingsIni->WriteString("System", "TableImages", AddBackslash(folder));
  return true;
}

std::string InsertImageClick() {
  // A cancelled folder choice ends the command with "".
  if (ImagesSetting().empty() && !ImageInfoClick()) return "";
  std::string source;
  if (!ShowFileDialog("jpg files|*.jpg|All files|*.*", ImagesSetting(), false, source,
                      "File to be inserted")) {
    return "";
  }
  // Outside a site, the pictures go under the current folder.
  const std::string root = SiteRootFolder().empty() ? CurrentFolder : SiteRootFolder();
  const std::string imagesFolder = AddBackslash(root) + "images/";
  std::string name = NextGridImageName(imagesFolder);
  // The proposed name may be edited; cancelling or clearing it copies nothing.
  if (!UserDialogs().InputQuery("Quorrel", "Save as", name, false) || name.empty()) return "";
  const std::string target = imagesFolder + name;
  std::error_code error;
  // Failure here is ignored: a missing folder then makes copy_file fail and report it.
  std::filesystem::create_directories(imagesFolder, error);
  // Never over an existing picture.
  if (std::filesystem::exists(target)) ShowErrorAndAbort(target + " already exists.");
  // With an error_code argument, copy_file reports failure by returning false and filling error
  // instead of throwing.
  if (!std::filesystem::copy_file(source, target, std::filesystem::copy_options::none, error)) {
    ShowErrorAndAbort("Unable to copy " + source + " to " + target + "\r" + error.message());
  }
  // Only the bare file name is returned, relative to the images folder.
  return name;
}

void InstallTableFromCsvCommand() {
  MainMenu().SetHandler(TableFromCsvCommand, [](const TMenuItem&) { TableFromCsvClick(); });
}

}  // namespace quorrel
