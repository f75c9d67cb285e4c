/*
 * Renames one item of the server window on both sides, first over FTP when the item is on the
 * server, then in the local folder that matches its server folder. Both names lose a leading
 * outside-web-root mark before they are compared, so an unchanged name does nothing. A failed
 * server rename is only reported, and the local rename is still tried.
 */
#include "publish/ServerRename.h"

#include <cstring>

#include "platform/FileSwap.h"
#include "platform/Inet.h"
#include "platform/InetListing.h"
#include "platform/Paths.h"
#include "publish/Connection.h"
#include "publish/ServerListing.h"
#include "shell/DBoxUnit.h"

namespace quorrel {

namespace {

// Drops at most one leading OutsideWebRootMark; an empty name stays empty.
std::string WithoutMark(std::string name) {
  if (!name.empty() && name.front() == OutsideWebRootMark) name.erase(0, 1);
  return name;
}

}  // namespace

bool RenameServerItem(const TRenameItem& item, std::string newName) {
  const std::string oldName = WithoutMark(item.name);
  newName = WithoutMark(newName);
  // Returns before any check or network call, so a rename to the same name is silent.
  if (newName == oldName) return false;
  if (!inet::IsAcceptableServerName(newName)) {
    ShowErrorAndAbort("\"" + newName + "\" cannot be the name of a file or folder.");
  }
  bool renamed = false;
  if (item.onServer) {
    const std::string from = item.serverFolder + oldName;
    const std::string to = item.serverFolder + newName;
    // The server step needs a live FtpConnection; without one it counts as a failed rename.
    if (FtpConnection && FtpRenameFileA(FtpConnection, from, to)) {
      renamed = true;
    } else {
      ShowMsg("Could not rename server file/folder " + from + " to " + to);
    }
  }
  // A row only on the server has no local item to rename.
  const std::string folder = LocalFolderOf(item.serverFolder);
  // With no local folder the result is just the server's outcome.
  if (folder.empty()) return renamed;
  const std::string local = ResolveNoCase(folder + oldName);
  // No resolved path, or nothing there, leaves the result to the server step.
  if (local.empty() || !(FileExists(local) || DirectoryExists(local))) return renamed;
  // A nonzero result is a failure; renamed still reports whether the server side changed.
  if (RenameNoReplace(NativePath(local), NativePath(folder + newName)) != 0) {
    ShowMsg("Could not rename local file/folder");
    return renamed;
  }
  return true;
}

}  // namespace quorrel
