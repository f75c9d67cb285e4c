/*
 * Starts the outside optimiser on the local files of the server window's selected rows. When no
 * row is selected, it first asks the installed type form, then selects every non-header row whose
 * extension is among the ticked types and shows the count in the caption. Each selected row's
 * local path becomes one argument; a row without a local path is left out.
 */
#include "publish/Optimise.h"

#include <algorithm>

#include "platform/Paths.h"
#include "platform/Processes.h"
#include "publish/ServerFileCommands.h"
#include "publish/ServerListing.h"
#include "publish/UpDown.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/ShellState.h"

namespace quorrel {

namespace {

// Empty until SetExtForm installs one; while it is empty, a window with no selected row makes
// OptimiseClick return false.
std::function<bool(TExtChoice&)> extForm;

}  // namespace

std::string OptimiseTypeList(const TExtChoice& choice) {
  // The list opens with "|" and each type closes with "|", so searching for "|" + ext + "|"
  // matches whole extensions only. With jpeg ticked the list is "|.JPG|.JPEG|", so ".JP" finds
  // nothing.
  std::string list = "|";
  if (choice.gif) list += ".GIF|";
  if (choice.jpeg) list += ".JPG|.JPEG|";
  if (choice.png) list += ".PNG|";
  if (choice.mp3) list += ".MP3|";
  return list;
}

void SetExtForm(std::function<bool(TExtChoice&)> ask) {
  extForm = std::move(ask);
}

bool OptimiseClick() {
  if (!FileExists(OptimiserPath)) {
    AskOkHelpCancel(OptimiserPath + "\rnot found.", OptimiserMissingHelp);
    return false;
  }
  std::vector<TServerRow>& rows = ServerList.rows;
  const bool anySelected =
      std::any_of(rows.begin(), rows.end(), [](const TServerRow& row) { return row.selected; });
  if (!anySelected) {
    TExtChoice choice;
    if (!extForm || !extForm(choice)) return false;
    const std::string types = OptimiseTypeList(choice);
    int selected = 0;
    for (TServerRow& row : rows) {
      // Upper-cased, so ".jpg" matches ".JPG". A name without an extension gives an empty ext and
      // is never selected.
      const std::string ext = UpperCaseLatin1(ExtractFileExt(row.name));
      row.selected =
          !row.header && !ext.empty() && types.find("|" + ext + "|") != std::string::npos;
      if (row.selected) ++selected;
    }
    if (selected == 0) {
      ShowErrorAndAbort("No files selected.  Try again when the folder contents are displayed.");
    }
    ShowServerCaption("Files selected: " + std::to_string(selected));
  }
  std::vector<std::string> paths;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].selected) continue;
    const std::string path = RowLocalPath(i);
    if (!path.empty()) paths.push_back(path);
  }
  if (paths.empty()) return false;
  if (StartProgram(OptimiserPath, paths).outcome != TStartOutcome::Started) {
    ShowErrorAndAbort(OptimiserPath + "\rcould not be started.");
  }
  return true;
}

}  // namespace quorrel
