/*
 * Runs an external diff program on the current document's file and one other file. That file is
 * either the document's backup or one the user picks in a dialog that opens in the document's
 * folder. A third command leaves folder comparison to a hook, and runs it only when a current
 * folder is set.
 */
#include "commands/CompareCommands.h"

#include "platform/Abort.h"
#include "platform/Paths.h"
#include "platform/UserDialogs.h"
#include "shell/Backups.h"
#include "shell/CompareProgram.h"
#include "shell/DBoxUnit.h"
#include "shell/Hooks.h"
#include "shell/MenuModel.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"

namespace quorrel {

void CompareClick(const std::string& sender) {
  // Without an editor or a file name there is nothing on disk to compare, so the command quietly
  // does nothing.
  if (!CurrentEditor || CurrentFileName.empty()) return;
  const std::string path = CurrentFileName;
  std::string other;
  if (sender == "CompareWith") {
    FileDialogCall call;
    call.title = "File to compare with";
    call.filter = "All files|*.*";
    call.folder = ExtractFilePath(path);
    // Cancelling the dialog ends the command through Abort, with no message.
    if (!UserDialogs().FileDialog(call, other)) Abort();
  } else {
    other = BackupPath(path);
    if (!FileExists(other)) ShowErrorAndAbort(other + " not found");
  }
  // The other file on the left, the document on the right.
  RunExamDiff(other, path);
}

void InstallCompareCommands() {
  TMenuModel& menu = MainMenu();
  for (const char* name : {"Compare", "CompareWith"}) {
    menu.SetHandler(name, [](const TMenuItem& item) { CompareClick(item.name); });
  }
  // The files of the document's folder against those of another folder.
  menu.SetHandler("CompareFolder", [](const TMenuItem&) {
    if (!CurrentFolder.empty()) FoldFormHook();
  });
}

}  // namespace quorrel
