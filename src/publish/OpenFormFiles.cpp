#include "publish/OpenFormFiles.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/Inet.h"
#include "platform/Paths.h"
#include "platform/UserDialogs.h"
#include "publish/Connection.h"
#include "publish/FtpErrors.h"
#include "publish/ServerDelete.h"
#include "publish/ServerPaths.h"
#include "publish/SiteDetails.h"
#include "publish/SiteFileList.h"
#include "shell/Backups.h"
#include "shell/DBoxUnit.h"
#include "shell/Document.h"
#include "shell/Documents.h"
#include "shell/FastStrings.h"
#include "shell/MainWindow.h"
#include "shell/MyRich.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "shell/StatusBar.h"
#include "shell/TextFiles.h"

namespace quorrel {

namespace {

struct TSwap {
  std::string from;
  std::string to;
};

// Rewrites a file with every swap made (case ignored); a file that held none of the
// texts, or cannot be read, is left as it is, its time too.
void RewriteWhereHeld(const std::string& path, const std::vector<TSwap>& swaps) {
  std::string bytes;
  if (!FileExists(path) || !FileBytes(path, bytes)) return;
  std::string changed = bytes;
  for (const TSwap& swap : swaps) {
    if (ContainsNoCase(changed, swap.from)) changed = ReplaceNoCase(changed, swap.from, swap.to);
  }
  if (changed == bytes) return;
  if (ReplaceFile(path, changed, false) != TReplaceResult::Replaced) {
    ShowMsg("Unable to update\r" + path);
  }
}

bool IsPage(const std::string& name) {
  return UpperCaseLatin1(ExtractFileExt(name)).starts_with(".HTM");
}

// The help project beside the folder: its project, contents and index files name
// the pages of "html\"; a page's stem also stands as a topic alias ("stem=") and as
// a "#define stem " of the map. Only whole tokens change, so that renaming "a.gif"
// leaves an "Auto Index=" line alone.
void UpdateHelpProject(const std::string& folder, const std::string& oldName,
                       const std::string& newName) {
  std::string parent = folder;
  if (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  parent = ExtractFilePath(parent);
  if (parent.empty()) return;
  const std::vector<std::string> projects = ListFiles(parent, "*.hhp");
  if (projects.empty()) return;
  const std::string project = parent + projects.front();

  std::vector<TSwap> swaps = {{"html\\" + oldName, "html\\" + newName}};
  const std::string oldStem = ChangeFileExt(oldName, "");
  const std::string newStem = ChangeFileExt(newName, "");
  if (IsPage(oldName) && !oldStem.empty() && !newStem.empty()) {
    swaps.push_back({"\n" + oldStem + "=", "\n" + newStem + "="});
    swaps.push_back({"#define " + oldStem + " ", "#define " + newStem + " "});
  }
  RewriteWhereHeld(project, swaps);
  RewriteWhereHeld(ResolveNoCase(ChangeFileExt(project, ".hhc")),
                   {{"html\\" + oldName, "html\\" + newName}});
  RewriteWhereHeld(ResolveNoCase(ChangeFileExt(project, ".hhk")),
                   {{"html/" + oldName, "html/" + newName}});
}

// Every tab holding the renamed file follows it: its record (and so OpenFiles) and
// its caption; the current document also the window's caption.
void FollowRename(const std::string& oldPath, const std::string& newPath) {
  const bool current = CurrentFileName == oldPath;
  for (int slot = 0; slot < static_cast<int>(Documents.size()); ++slot) {
    TDocument& document = Documents[static_cast<size_t>(slot)];
    if (document.FileName != oldPath) continue;
    document.FileName = newPath;
    const int tab = TabOfSlot(slot);
    if (TMainWindow* w = MainWindow(); w && tab >= 0) {
      std::string hint;
      const std::string caption = TabCaptionFor(newPath, TabWidth, &hint);
      w->SetTabCaption(tab, caption, hint);
    }
  }
  if (!current) return;
  CurrentFileName = newPath;
  PCChange();
}

// After a local delete: the server copy, when there is one and the user wants it gone.
void DeleteServerCopy(const std::string& path) {
  SiteHasServer = LoadServerDetails(path);
  if (!SiteHasServer || !CheckConnection(false)) return;
  const std::string serverPath = ServerPathOf(path);
  if (serverPath.empty() || !FtpFindFirst(serverPath)) return;
  if (!AskYesNo("Delete copy on server?")) return;
  if (!CheckConnection(true)) return;
  if (!FtpDeleteFileA(FtpConnection, serverPath)) {
    ReportInternetError("Could not delete file from server:\r" + serverPath);
  }
}

}  // namespace

bool ValidNewFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool RenameWithLinks(const std::string& folder, const std::string& oldName,
                     const std::string& newName) {
  const std::string oldPath = folder + oldName;
  const std::string newPath = folder + newName;
  if (FileExists(newPath) && !AskYesNo(newPath + "\rFile already exists.  Overwrite it?")) {
    return false;
  }
  std::error_code error;
  std::filesystem::rename(NativePath(oldPath), NativePath(newPath), error);
  if (error) {
    ShowMsg("Unable to rename " + oldPath + "\r" + error.message());
    return false;
  }
  UpdateHelpProject(folder, oldName, newName);
  if (IsPage(oldName) &&
      AskYesNo("Update all HTML files in this folder which link to this page?")) {
    const std::vector<TSwap> link = {{"href=\"" + oldName + "\"", "href=\"" + newName + "\""}};
    for (const std::string& page : ListFiles(folder, "*.htm*")) {
      if (!IsPage(page)) continue;
      RewriteWhereHeld(folder + page, link);
    }
  }
  return true;
}

bool DelRenClick(bool rename, TDelRenSource source, const std::string& path) {
  const std::string file = source == TDelRenSource::MainMenu ? CurrentFileName : path;
  if (file.empty()) return false;
  if (!FileExists(file)) {
    ShowMsg(file + "\rnot found.");
    return false;
  }
  const bool current = file == CurrentFileName;
  if (rename) {
    const std::string folder = ExtractFilePath(file);
    const std::string oldName = ExtractFileName(file);
    std::string newName = oldName;
    if (!UserDialogs().InputQuery("Rename file", "New name:", newName, false) ||
        newName == oldName) {
      return false;
    }
    if (!ValidNewFileName(newName)) {
      ShowMsg("\"" + newName + "\" is not a valid file name.");
      return false;
    }
    if (!RenameWithLinks(folder, oldName, newName)) return false;
    FollowRename(file, folder + newName);
    SiteFileList.rescanOnShow = true;
    return true;
  }

  if (!AskYesNo("Delete file\r\n" + file)) return false;
  if (!RecycleLocalFile(file)) {
    ShowMsg("Unable to delete " + file);
    return false;
  }
  // The document's text is gone from the disk only now: closing it need not ask.
  if (current && source == TDelRenSource::MainMenu) {
    DocModified = false;
    if (CurrentEditor) CurrentEditor->SetModified(false);
  }
  SiteFileList.rescanOnShow = true;
  DeleteServerCopy(file);
  ShowStatus("Deleted");
  return true;
}

}  // namespace quorrel
