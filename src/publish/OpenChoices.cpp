/*
 * Handles the buttons of the file-list form, which share ChosenPath and SiteFileList (its root,
 * entries, selection and rescanOnShow flag). OpenBtnClick and WinOpenClick set ChosenPath, and
 * WinOpenClick also moves the root through CheckOpenRoot and empties the list. GrabBtnClick sets
 * rescanOnShow, and OpenFormShowRescan reads the root, the entries and that flag to decide whether
 * the form lists afresh. CheckOpenRoot joins ResolveOpenRoot and OpenRootExists, stopping the
 * command with a message on a blank or missing root.
 */
#include "publish/OpenChoices.h"

#include <filesystem>
#include <system_error>

#include "platform/Paths.h"
#include "publish/OpenUnit.h"
#include "publish/SiteFileList.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/Hooks.h"
#include "shell/MainWindow.h"
#include "shell/MyRich.h"
#include "shell/Recolour.h"
#include "shell/ShellState.h"
#include "shell/TextFiles.h"
#include "validate/ValUnit.h"

namespace quorrel {

namespace {

constexpr char kOpenDialogTitle[] = "File to be opened";
constexpr char kAllFiles[] = "All files|*.*";

std::string CurrentDirectory() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  // If the current directory cannot be read, a relative root is taken from "/".
  if (error) return "/";
  std::string folder = PathFromNative(here.string());
  // The trailing "/" lets a relative root be appended directly.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

TOpenChoice OpenBtnClick(bool webAddressUsedLast, const std::string& webAddress) {
  if (webAddressUsedLast && webAddress != EmptyWebAddress) {
    ChosenPath = webAddress;
    return TOpenChoice::Chosen;
  }
  if (SiteFileList.root.empty()) return TOpenChoice::Cancelled;
  std::string path = SelectedEntryPath();
  if (path.empty()) return TOpenChoice::Stay;
  // A title that slipped past the entry's path stays out of the file's.
  const size_t mark = path.find('\xBB');
  if (mark != std::string::npos) {
    path.erase(mark > 0 && path[mark - 1] == ' ' ? mark - 1 : mark);
  }
  ChosenPath = path;
  return TOpenChoice::Chosen;
}

bool WinOpenClick(const std::string& mask) {
  // The dialog's filter pairs its parts with "|": masks the mask box holds apart
  // with "|" go in apart with ";".
  const std::string masks = ReplaceChar(mask, '|', ';');
  // For mask "*.htm|*.txt" the filter is "*.htm;*.txt|*.htm;*.txt|All files|*.*", with the joined
  // masks as both label and pattern.
  const std::string filter = mask.empty() ? kAllFiles : masks + "|" + masks + "|" + kAllFiles;
  std::string folder = ExtractFilePath(ChosenPath);
  // If the last chosen path has no folder, or its folder is gone, the dialog opens in
  // CurrentFolder.
  if (folder.empty() || !DirectoryExists(folder)) folder = CurrentFolder;
  std::string path;
  if (!ShowFileDialog(filter, folder, false, path, kOpenDialogTitle)) return false;
  ChosenPath = path;
  const std::string chosenFolder = ExtractFilePath(path);
  // A folder of "" or "/" leaves the root and the list as they were; otherwise CheckOpenRoot may
  // stop the command.
  if (chosenFolder.size() > 1) {
    SiteFileList.root = CheckOpenRoot(chosenFolder);
    SiteFileList.entries.clear();
    SiteFileList.selected = -1;
  }
  return true;
}

std::string UpOneLevel(const std::string& root) {
  if (root.size() < 2) return root;
  // The search starts before the last character, skipping a trailing "/": "/a/b/" becomes "/a/",
  // and "/" stays "/".
  const size_t slash = root.rfind('/', root.size() - 2);
  if (slash == std::string::npos) return root;
  return root.substr(0, slash + 1);
}

std::string ResolveOpenRoot(const std::string& root) {
  if (root.empty()) return root;
  // A root that starts with "/" is absolute; any other root is relative.
  std::string folder = root[0] == '/' ? root : CurrentDirectory() + root;
  if (folder.back() != '/') folder += '/';
  return folder;
}

bool OpenRootExists(const std::string& folder) {
  // "/" always exists; any other root must.
  return folder == "/" || (!folder.empty() && DirectoryExists(folder));
}

std::string CheckOpenRoot(const std::string& root) {
  if (root.empty()) ShowErrorAndAbort("Root directory cannot be blank.");
  const std::string folder = ResolveOpenRoot(root);
  if (!OpenRootExists(folder)) {
    ShowErrorAndAbort(root + " does not exist.\rPlease specify a valid root directory");
  }
  return folder;
}

void GrabBtnClick() {
  const std::string text = GrabList();
  SiteFileList.rescanOnShow = true;
  UseUntitledTab();
  // Unsaved text of the "Untitled" document is the user's: the list goes elsewhere.
  if (CurrentEditor && CurrentEditor->Modified()) OpenBySenderHook(NewTextCommand);
  // No editor means no document can take the list.
  if (!CurrentEditor) return;
  CurrentEditor->SetText(text);
  CurrentEditor->SetModified(false);
  CurrentEditor->Select(0, 0);
  DocModified = true;
  GetEditorText();
  RequestRecolour(RecolourFull);
}

bool OpenFormShowRescan(bool findFilesRunning) {
  TSiteFileList& list = SiteFileList;
  bool due = false;
  if (!findFilesRunning) {
    // GetHighest sets HighestFolder; the root follows it only when both folders are known and
    // differ.
    GetHighest();
    if (!CurrentFolder.empty() && !HighestFolder.empty() && list.root != HighestFolder) {
      list.root = HighestFolder;
      due = true;
    }
  }
  if (StartedWithParameters && list.root.empty()) {
    list.root = CurrentFolder;
    due = true;
  }
  // The list is also redone when it is empty or when a grab or rename asked for it.
  return due || list.entries.empty() || list.rescanOnShow;
}

}  // namespace quorrel
