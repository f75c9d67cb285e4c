/*
 * Deletes from the server window, either a folder chosen in the tree or the selected rows. A tree
 * folder is deleted on the server and then locally, with one question for each side. For rows, the
 * selection is split by icon into server and local targets, with one question per side, and all
 * paths are built before anything is deleted. The server tree is walked by DeleteFolderTree, which
 * lists a folder, recurses into its sub-folders, deletes its files and then removes the folder.
 * One TFolderRun is shared by the whole recursion.
 */
#include "publish/ServerDelete.h"

#include <QFile>
#include <filesystem>

#include "platform/Abort.h"
#include "platform/CodePage.h"
#include "platform/Inet.h"
#include "platform/Paths.h"
#include "publish/Connection.h"
#include "publish/FtpErrors.h"
#include "publish/QuickDelete.h"
#include "publish/ServerDates.h"
#include "publish/ServerFileCommands.h"
#include "publish/ServerListing.h"
#include "publish/UpDown.h"
#include "shell/DBoxUnit.h"
#include "shell/ShellState.h"
#include "shell/SitePaths.h"
#include "shell/SiteState.h"

namespace quorrel {

namespace {

// A server tree deeper than this is not walked further.
constexpr int kMaxDepth = 30;

// One run spans every level of a DeleteServerFolder call: deleted counts files across the whole
// tree, and asked keeps the stop question to a single time.
struct TFolderRun {
  int deleted = 0;
  bool asked = false;
};

// folder ends with "/" and depth starts at 0. The names are collected first, so the search is
// finished before a recursive call starts its own search or files are deleted.
void DeleteFolderTree(const std::string& folder, TFolderRun& run, int depth) {
  ShowServerCaption("Deleting folder...  " + folder);
  std::vector<std::string> folders, files;
  if (FtpFindFirst(folder + "*.*")) {
    do {
      const std::string name = CurrentFindName();
      if (name == "." || name == "..") continue;
      // A link is never a folder here: it goes as a file, and what it points at stays.
      const bool isFolder = (FtpFindData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                            (FtpFindData.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
      (isFolder ? folders : files).push_back(name);
    } while (FtpFind && InternetFindNextFileA(FtpFind, &FtpFindData));
  }
  // At depth 30 the sub-folders are not entered, but the folder's own files are still deleted and
  // its removal is still attempted.
  if (depth < kMaxDepth) {
    for (const std::string& name : folders) DeleteFolderTree(folder + name + "/", run, depth + 1);
  }
  for (const std::string& name : files) {
    if (!FtpDeleteFileA(FtpConnection, folder + name)) {
      ReportInternetError("Could not delete from server:\r" + name);
    }
    // The test is for equality, so the question comes exactly at the 200th file of the run; asked
    // keeps it from coming again.
    if (++run.deleted == ManyServerDeletes && !run.asked) {
      run.asked = true;
      if (AskYesNo("200 files deleted.  Server may hang with \"Too many connections\".  Stop?"))
        Abort();
    }
  }
  std::string path = folder;
  // The folder is removed by its path without the trailing "/": "a/b/" becomes "a/b".
  if (!path.empty() && path.back() == '/') path.pop_back();
  if (!FtpRemoveDirectoryA(FtpConnection, path)) {
    ReportInternetError("Could not delete folder " + ExtractFileName(path));
  }
}

// Follows the cached server tree from its root, one name per level. When two children share a name
// the last one is taken, and nullptr is returned as soon as a name is missing.
const TServerNode* FindNode(const std::vector<std::string>& names) {
  const TServerNode* node = &ServerList.tree;
  for (const std::string& name : names) {
    const TServerNode* next = nullptr;
    for (const TServerNode& child : node->children)
      if (child.name == name) next = &child;
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

bool DeleteTreeFolder(const std::vector<std::string>& names) {
  if (names.empty()) ShowErrorAndAbort("The root folder cannot be deleted.");
  const TServerNode* node = FindNode(names);
  // A folder absent from the cached tree counts as present on both sides, so both questions are
  // asked.
  const int state = node ? node->state : FolderOnBoth;
  std::string folder;
  // For example, names {"a", "b"} give "a/b/".
  for (const std::string& name : names) folder += name + "/";
  if (state != FolderLocalOnly &&
      AskYesNo(folder + "\rDelete folder from server (including any folders and files within "
                        "this)?")) {
    DeleteServerFolder(folder);
  }
  // The local question comes whatever was answered for the server, and is skipped when there is no
  // site folder.
  const std::string local = SiteFolder + ToLocalPath(folder);
  if (state != FolderServerOnly && !SiteFolder.empty() &&
      AskYesNo(local + "\rDelete local folder?")) {
    if (!DeleteLocalFolder(local)) ShowMsg("Unable to delete folder\r" + local);
  }
  // The result is true even when both questions were declined, so the window is listed again.
  return true;
}

// A selected row joins server unless its icon says it is missing there, and local unless it is
// missing locally. A row present on both sides is in both lists.
bool DeleteRows() {
  const bool flat = FlatListing;
  const std::string word = flat ? "files/folders" : "files";
  std::vector<size_t> server, local;
  for (size_t i = 0; i < ServerList.rows.size(); ++i) {
    const TServerRow& row = ServerList.rows[i];
    if (!row.selected) continue;
    if (row.icon != NotOnServerIcon) server.push_back(i);
    if (row.icon != NotOnLocalIcon) local.push_back(i);
  }
  auto name = [](size_t i) { return ServerList.rows[i].name; };
  // One question for each side: "Delete x from server?" for a single row, "Delete 3 selected files
  // from server?" for several. In a flat listing the word is "files/folders".
  const bool onServer =
      !server.empty() && AskYesNo(server.size() == 1 ? "Delete " + name(server[0]) + " from server?"
                                                     : "Delete " + std::to_string(server.size()) +
                                                           " selected " + word + " from server?");
  const bool onLocal =
      !local.empty() && AskYesNo(local.size() == 1 ? "Delete local file " + name(local[0]) + "?"
                                                   : "Delete " + std::to_string(local.size()) +
                                                         " selected local " + word + "?");
  if (!onServer && !onLocal) return false;
  // The paths first: the rows change as the window is listed again.
  struct TTarget {
    std::string serverPath, localPath;
    bool header;
  };
  std::vector<TTarget> targets;
  // total is the number of targets built below.
  const size_t total = onServer && onLocal ? server.size() + local.size()
                                           : (onServer ? server.size() : local.size());
  if (onServer) {
    for (size_t i : server) {
      const TServerRow& row = ServerList.rows[i];
      std::string n = row.header ? "" : row.name;
      // The outside-web-root mark is stripped. A header row has no name, so its target is
      // RowFolder itself, ending in "/".
      if (!n.empty() && n.front() == OutsideWebRootMark) n.erase(0, 1);
      targets.push_back({RowFolder(i) + n, "", row.header});
    }
  }
  if (onLocal) {
    for (size_t i : local) targets.push_back({"", RowLocalPath(i), ServerList.rows[i].header});
  }
  size_t done = 0;
  for (const TTarget& target : targets) {
    // Counts the targets begun before this one, so the first caption reads "Deleted:  0 of N"; the
    // caption after the loop reaches N.
    ShowServerCaption("Deleted:  " + std::to_string(done) + " of " + std::to_string(total));
    ++done;
    if (!target.serverPath.empty()) {
      std::string path = target.serverPath;
      if (target.header) {
        // Only an empty folder can be removed this way, hence the message's hint.
        if (path.back() == '/') path.pop_back();
        if (!FtpRemoveDirectoryA(FtpConnection, path))
          ReportInternetError(path + "\rCould not delete folder - may not be empty.");
      } else if (!FtpDeleteFileA(FtpConnection, path)) {
        ReportInternetError("Could not delete from server:\r" + path);
      }
    } else if (!target.localPath.empty()) {
      if (target.header) {
        // The quick-delete files are removed first; std::filesystem::remove then succeeds only
        // when the folder is left empty.
        QuickDeleteTree(target.localPath, false);
        std::error_code error;
        std::filesystem::remove(NativePath(target.localPath), error);
        if (error) ShowMsg("Unable to delete folder\r" + target.localPath);
      } else if (!RecycleLocalFile(target.localPath)) {
        // The other rows still go.
        ShowMsg("Unable to delete " + target.localPath);
      }
    }
  }
  ShowServerCaption("Deleted:  " + std::to_string(done) + " of " + std::to_string(total));
  return true;
}

}  // namespace

bool RecycleLocalFile(const std::string& path) {
  // QFile::moveToTrash returns false when the file could not be moved to the trash.
  return QFile::moveToTrash(AnsiToQString(path));
}

bool DeleteLocalFolder(const std::string& path) {
  std::error_code error;
  // The error_code form throws nothing, and a path that does not exist is not an error.
  std::filesystem::remove_all(NativePath(path), error);
  return !error;
}

void DeleteServerFolder(const std::string& folder) {
  TFolderRun run;
  // A fresh run for each call, so a later delete can ask its 200-file question again.
  DeleteFolderTree(folder, run, 0);
}

bool DeleteClick(const std::optional<std::vector<std::string>>& treeNode) {
  // When a tree folder is given, only that folder is handled and the rows are ignored.
  if (treeNode) return DeleteTreeFolder(*treeNode);
  return DeleteRows();
}

}  // namespace quorrel
