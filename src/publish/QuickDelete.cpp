#include "publish/QuickDelete.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/Paths.h"
#include "shell/Commands.h"
#include "shell/DBoxUnit.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MainWindow.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "shell/StatusBar.h"

namespace quorrel {

namespace {

// A folder that cannot be entered is reported in a box that closes by itself.
constexpr int kFolderMessageMs = 1000;
constexpr int kAccessDenied = 5;
constexpr int kPathNotFound = 3;

// The walk lets the screen (and the user's stop) in every so many folders.
constexpr int kFoldersBetweenEvents = 20;

struct TWalkFolder {
  std::string path;  // native, with a trailing "/"
  bool firstLevel;
};

bool Stopped() {
  return CurrentCommand.empty();
}

void ShowLabel(const std::string& text) {
  if (TMainWindow* w = MainWindow()) w->SetQuickDeleteLabel(text);
}

void ReportFolder(const std::string& nativeFolder, int error) {
  const int code = IoErrorCode(error);
  if (code == kAccessDenied) return;
  MessageTimeout = kFolderMessageMs;
  ShowMsg("Cannot find " + PathFromNative(nativeFolder) + "\rIOError " + std::to_string(code));
}

// Deletes the folder's own files and returns its sub-folders, in name order.
std::vector<std::string> CleanFolder(const std::string& folder, dev_t device) {
  std::vector<std::string> subFolders;
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    ReportFolder(folder, errno);
    return subFolders;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + name;
    struct stat info {};
    // lstat: a link is never taken for what it points at.
    if (lstat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      if (info.st_dev == device) subFolders.push_back(path + "/");
    } else if (S_ISREG(info.st_mode) && IsQuickDeleteName(name)) {
      unlink(path.c_str());  // read-only files go too: only the folder's mode matters
    }
  }
  closedir(dir);
  std::sort(subFolders.begin(), subFolders.end());
  return subFolders;
}

// The folder where the delete-all item starts: the home folder, never "/".
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  std::string folder = home ? home : "";
  if (folder.empty() || folder == "/") return "";
  return AddBackslash(PathFromNative(folder));
}

}  // namespace

bool IsQuickDeleteName(const std::string& name) {
  const std::string upper = UpperCaseLatin1(name);
  return upper.ends_with(".BAK") || upper.find(".~") != std::string::npos || upper == "THUMBS.DB" ||
         upper == "PHOTOTHUMB.DB";
}

int IoErrorCode(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return kAccessDenied;
    case ENOENT:
    case ENOTDIR:
      return kPathNotFound;
    default:
      return error;
  }
}

bool QuickDeleteTree(const std::string& folder, bool firstLevelLabel) {
  const std::string root = AddBackslash(NativePath(folder));
  struct stat info {};
  if (lstat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    ReportFolder(root, errno ? errno : ENOTDIR);
    return !Stopped();
  }
  const dev_t device = info.st_dev;
  // Depth first without recursion: a deep tree cannot exhaust the stack.
  std::vector<TWalkFolder> pending{{root, false}};
  int walked = 0;
  while (!pending.empty()) {
    const TWalkFolder current = pending.back();
    pending.pop_back();
    if (current.firstLevel && firstLevelLabel) ShowLabel(PathFromNative(current.path));
    const std::vector<std::string> subFolders = CleanFolder(current.path, device);
    const bool nextLevelFirst = current.path == root;
    for (auto it = subFolders.rbegin(); it != subFolders.rend(); ++it) {
      pending.push_back({*it, nextLevelFirst});
    }
    if (++walked % kFoldersBetweenEvents == 0) {
      if (TMainWindow* w = MainWindow()) w->ProcessMessages();
    }
    if (Stopped()) return false;
  }
  return true;
}

void QuickDelete(const std::string& sender) {
  ShowStatus("Quick Delete...");
  if (sender == QDelSpecificCommand) ShowErrorAndAbort("QDel specific is not yet implemented.");
  const bool all = sender == QDelAllCommand;
  const std::string start = all ? HomeFolder() : CurrentFolder;
  if (start.empty()) {
    ShowErrorAndAbort(all ? "Quick delete has no home folder to start from."
                          : "There is no current folder: open a document first.");
  }
  BeginBusy();
  const bool finished = QuickDeleteTree(start, all);
  StdCursor();
  if (!finished) {
    ShowStatus("QDel terminated by user.");
  } else if (all) {
    ShowLabel("Deleted all");
    ShowStatus("Deleted all backup files");
  } else {
    ShowStatus("Deleted in and below " + start);
  }
}

void QuickDeleteSite(const std::string& folder) {
  // Run as the menu item would be: the user's stop clears the running command.
  struct TRestore {
    std::string folder = CurrentFolder;
    std::string command = CurrentCommand;
    ~TRestore() {
      CurrentFolder = folder;
      CurrentCommand = command;
    }
  } restore;
  CurrentFolder = folder;
  CurrentCommand = QDelOneCommand;
  QuickDelete(QDelOneCommand);
}

void InstallQuickDeleteCommands() {
  for (const char* name : {QDelAllCommand, QDelOneCommand, QDelSpecificCommand}) {
    MainMenu().SetHandler(name, [](const TMenuItem& item) { QuickDelete(item.name); });
  }
}

}  // namespace quorrel
