// The server side of the link checker: each file a page being uploaded links is
// looked for on the server and offered for upload when the server lacks it or has
// an older copy.
#include "publish/LinkOnServer.h"

#include "publish/Connection.h"
#include "publish/ServerDates.h"
#include "publish/ServerListing.h"
#include "publish/ServerPaths.h"
#include "publish/Transfers.h"
#include "shell/CommandNames.h"
#include "shell/DBoxUnit.h"
#include "shell/FastStrings.h"
#include "shell/FileRoutines.h"
#include "shell/MenuModel.h"
#include "shell/ShellState.h"
#include "shell/SiteState.h"
#include "shell/StatusBar.h"

namespace quorrel {

namespace {

std::string NameOf(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

}  // namespace

int CompareLinkWithServer(const std::string& path, int levels) {
  if (CurrentCommand != UploadCommand || path == CurrentFileName ||
      !MainMenu().Checked("CheckUpload") || !CheckConnection(false)) {
    return levels;
  }
  const std::string serverPath = ServerPathOf(path);
  if (serverPath.empty() || !ServerCheckedFiles.insert(serverPath).second) return levels;
  ShowStatus("Checking server for...");
  ShowInfo(serverPath);
  FtpFindData.cFileName[0] = '\0';
  if (!FtpFindFirst(serverPath)) {
    // The server spells the name otherwise: the search has said so.
    const std::string spelled = CurrentFindName();
    if (!spelled.empty() && UpperCaseLatin1(spelled) == UpperCaseLatin1(NameOf(serverPath)))
      return -2;
    if (!AskYesNo(serverPath + "\rnot on server.  Upload it?")) return -1;
    UploadFile(path, serverPath);
    return levels;
  }
  DateSize(path);
  ReadServerFileDate();
  if (CompareServerDate() == LocalNewerIcon) {
    if (AskYesNo(serverPath + "\ris newer than version on server.  Upload it?")) {
      UploadFile(path, serverPath);
    }
    return levels;
  }
  return CheckNameCase(CurrentFindName(), serverPath) ? levels : -2;
}

}  // namespace quorrel
