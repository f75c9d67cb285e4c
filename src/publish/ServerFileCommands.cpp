/*
 * Commands of the server window's pop-up menu that work on the shared ServerList rows and on the
 * folder chosen in the tree. Commands that use the tree folder first call TreeCurDir, which stores
 * it in TreeFolder for them. A missing selection or a failed step stops the command through
 * ShowErrorAndAbort. Progress and results go to ShowServerCaption, which stores the text in
 * ServerList.caption and has the view redraw its rows.
 */
#include "publish/ServerFileCommands.h"

#include <cstdint>
#include <cstring>

#include "platform/Desktop.h"
#include "platform/FileSwap.h"
#include "platform/Inet.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "platform/UserDialogs.h"
#include "publish/Connection.h"
#include "publish/Download.h"
#include "publish/FtpErrors.h"
#include "publish/ServerDates.h"
#include "publish/ServerListing.h"
#include "publish/UpDown.h"
#include "shell/Backups.h"
#include "shell/CompareProgram.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FileRoutines.h"
#include "shell/ShellState.h"
#include "shell/SitePaths.h"
#include "shell/SiteState.h"

namespace quorrel {

std::string TreeFolder;

namespace {

// A letter's index is its icon number; the terminating NUL ends the loop in SelectIconOf.
constexpr char kIconLetters[] = "WGYRBI";
// The clip-name message closes by itself.
constexpr int kClipMessageMs = 1000;
// A local copy under this share of the server copy's size is worth uploading.
constexpr int64_t kWorthPercent = 97;

// The row's server path is its folder plus its name, without the outside-web-root mark.
std::string RowServerPath(size_t index) {
  std::string name = ServerList.rows[index].name;
  if (!name.empty() && name.front() == OutsideWebRootMark) name.erase(0, 1);
  return RowFolder(index) + name;
}

// The busy cursor for as long as the command runs, however it ends.
struct TBusy {
  TBusy() { BeginBusy(); }
  ~TBusy() { StdCursor(); }
};

// With no row selected the command stops with "No file selected." instead of returning.
size_t FirstSelectedRow() {
  for (size_t i = 0; i < ServerList.rows.size(); ++i)
    if (ServerList.rows[i].selected) return i;
  ShowErrorAndAbort("No file selected.");
}

}  // namespace

void ShowServerCaption(const std::string& caption) {
  ServerList.caption = caption;
  if (TServerView* view = ServerView()) view->RowsChanged();
}

int SelectIconOf(const std::string& componentName) {
  // The fourth character decides: "SelRed" gives 'R', which is icon 3. "SelectAll" gives 'e',
  // which matches none, so the result is -1.
  if (componentName.size() < 4) return -1;
  for (int icon = 0; kIconLetters[icon]; ++icon) {
    if (componentName[3] == kIconLetters[icon]) return icon;
  }
  return -1;
}

int SelClick(const std::string& componentName) {
  const bool all = componentName == SelectAllCommand;
  const int icon = SelectIconOf(componentName);
  int selected = 0;
  for (TServerRow& row : ServerList.rows) {
    // With icon -1 only Select All selects anything; any other such name clears every row.
    row.selected = all || row.icon == icon;
    if (row.selected) ++selected;
  }
  ShowServerCaption("Files selected: " + std::to_string(selected));
  return selected;
}

bool OptimisedEnough(int64_t localSize, int64_t serverSize) {
  if (serverSize <= 0) return false;
  // Integer division truncates. Local 969 and server 1000 give 96, which counts; 970 gives 97,
  // which does not.
  return localSize * 100 / serverSize < kWorthPercent;
}

void TestOptClick() {
  TBusy busy;
  std::vector<TServerRow>& rows = ServerList.rows;
  const size_t count = rows.size();
  for (size_t i = 0; i < count; ++i) {
    ShowServerCaption("  Processing " + std::to_string(i + 1) + " of " + std::to_string(count));
    // Header rows and rows whose server file is not found are skipped. ReadServerFileDate fills
    // ServerFileSize from the entry just found.
    if (rows[i].header || !FtpFindFirst(RowServerPath(i))) continue;
    ReadServerFileDate();
    const int64_t serverSize = ServerFileSize;
    const std::string local = RowLocalPath(i);
    if (local.empty() || !FileExists(local)) continue;
    // Rows are only ever selected here, never cleared.
    if (OptimisedEnough(FileSize64(local), serverSize)) rows[i].selected = true;
  }
  ShowServerCaption(
      "Highlighted files should be uploaded; other changed files should be downloaded.");
}

bool RestoreClick() {
  size_t first = 0;
  while (first < ServerList.rows.size() && !ServerList.rows[first].selected) ++first;
  if (first == ServerList.rows.size()) ShowErrorAndAbort("No file selected.");
  const std::string file = RowLocalPath(first);
  if (file.empty()) return false;
  // RenameToBackup writes ".Bak"; a back-up named in another case is found too.
  const std::string backup = ResolveNoCase(BackupPath(file));
  if (backup.empty()) ShowErrorAndAbort("No back-up found");
  const std::string text =
      "Current file \t" + DateSize(file) + "\r\nBack-up file \t" + DateSize(backup);
  const bool current = FileExists(file);
  // Declining the question leaves both files as they are.
  if (current && !AskYesNo(text + "\r\n\r\nSwap files? Y/N")) return false;
  if (!current) {
    // Nothing to swap with: the back-up takes the file's name.
    if (const int error = RenameNoReplace(NativePath(backup), NativePath(file)); error != 0) {
      ShowErrorAndAbort("Unable to restore " + file + "\r" + std::strerror(error));
    }
    return true;
  }
  const TSwapResult swap = SwapFiles(NativePath(backup), NativePath(file));
  if (!swap.swapped) {
    // A failure at step 0 or 1 is reported as the work file not being made; any later step as a
    // failed swap.
    ShowErrorAndAbort(swap.step <= 1 ? std::string("Unable to create work file")
                                     : "Unable to swap " + file + " with its back-up");
  }
  return true;
}

void TreeCurDir(const std::optional<std::vector<std::string>>& node) {
  if (!node) ShowErrorAndAbort("No current folder.");
  // Cleared first so that "[Root]", an empty list of names, gives "".
  TreeFolder.clear();
  for (const std::string& name : *node) TreeFolder += name + "/";
}

bool NewDirClick(const std::optional<std::vector<std::string>>& node) {
  TreeCurDir(node);
  std::string name;
  if (!UserDialogs().InputQuery("Quorrel",
                                "Name of folder to be created in folder " +
                                    (TreeFolder.empty() ? std::string(RootNodeName) : TreeFolder),
                                name, false) ||
      name.empty()) {
    return false;
  }
  // Names that would climb out of the tree folder or reach into a deeper path are refused.
  if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) {
    ShowErrorAndAbort("A folder name cannot be " + name);
  }
  const std::string path = TreeFolder + name;
  CreateServerFolder(path, "Could not create folder\r" + path);
  return true;
}

int DelSetClick() {
  // The example is only the box's preset text; left unchanged, it becomes the search text itself.
  std::string part = "e.g. \"9-Jan-25\"";
  if (!UserDialogs().InputQuery("Quorrel", "Enter part of file name to be deleted", part, false) ||
      part.empty()) {
    return 0;
  }
  // The names first: a search cannot go on while its files go.
  std::vector<std::string> names;
  if (FtpFindFirst(WebRootPath + "*.*")) {
    do {
      const std::string name = CurrentFindName();
      // Only plain files directly in the web root are taken, and the text is matched with case.
      if (IsPlainFile(FtpFindData) && name.find(part) != std::string::npos) names.push_back(name);
    } while (FtpFind && InternetFindNextFileA(FtpFind, &FtpFindData));
  }
  int deleted = 0;
  for (const std::string& name : names) {
    const std::string path = WebRootPath + name;
    if (!FtpDeleteFileA(FtpConnection, path)) {
      ReportInternetError("Could not delete from server:\r" + path);
    }
    ++deleted;
  }
  return deleted;
}

void ClipNameClick(const std::optional<std::vector<std::string>>& node) {
  TreeCurDir(node);
  std::string name;
  // The first selected row's name is taken; with no row selected the text is the folder's path
  // alone.
  for (const TServerRow& row : ServerList.rows) {
    if (!row.selected) continue;
    name = row.name;
    break;
  }
  if (!name.empty() && name.front() == OutsideWebRootMark) name.erase(0, 1);
  const std::string text = SiteFolder + ToLocalPath(TreeFolder) + name;
  Desktop().SetClipboardText(text);
  MessageTimeout = kClipMessageMs;
  ShowMsg(text + "\rcopied to clipboard.");
}

void CompareClick() {
  // The window is connected already: the row's server copy is fetched as it stands.
  const std::string local = RowLocalPath(FirstSelectedRow());
  if (local.empty()) return;
  // The server copy goes to the work folder under the same name, and the compare program runs only
  // when the download succeeded.
  const std::string copy = TempFolder() + ExtractFileName(local);
  if (DownloadFile(local, copy)) RunExamDiff(local, copy);
}

std::string EditTarget(const std::string& command, size_t row) {
  const TServerRow& chosen = ServerList.rows[row];
  // The web root is cut from the folder. For example, RowFolder "/www/img/", WebRootPath "/www/"
  // and name "a.gif" give SiteWebAddress + "img/a.gif".
  if (command == RunServerCommand || chosen.icon == NotOnLocalIcon) {
    std::string folder = RowFolder(row);
    if (!WebRootPath.empty() && folder.starts_with(WebRootPath))
      folder.erase(0, WebRootPath.size());
    std::string name = chosen.name;
    if (!name.empty() && name.front() == OutsideWebRootMark) name.erase(0, 1);
    return SiteWebAddress + folder + name;
  }
  // An empty local path makes EditClick do nothing.
  return RowLocalPath(row);
}

void EditClick(const std::string& command) {
  const std::string target = EditTarget(command, FirstSelectedRow());
  if (target.empty()) return;
  // Every command except Play in browser opens the target with the desktop's default program.
  if (command != PlayBrowserCommand) {
    ShellOpen(target);
    return;
  }
  if (OtherBrowserPath.empty()) ShowErrorAndAbort("No other browser is set (Options | Browser).");
  if (StartProgram(OtherBrowserPath, {target}).outcome != TStartOutcome::Started) {
    ShowErrorAndAbort(OtherBrowserPath + "\rnot found.");
  }
}

void ExploreClick(const std::optional<std::vector<std::string>>& node) {
  TreeCurDir(node);
  // The tree folder is mapped under SiteFolder, so the local copy is what is shown.
  Desktop().ShowFolderInFileManager(SiteFolder + ToLocalPath(TreeFolder));
}

}  // namespace quorrel
